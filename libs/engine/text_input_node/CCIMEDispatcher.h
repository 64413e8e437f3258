#pragma once

// The one input-method dispatcher: typed text and backspace go to the
// delegate that holds the keyboard, keyboard notifications to every
// registered delegate in order of registration. Main thread only.

#include <vector>

#include "text_input_node/CCIMEDelegate.h"

namespace engine {

class CCIMEDispatcher {
public:
    /// Made on the first call, destroyed at process exit.
    static CCIMEDispatcher* sharedDispatcher();

    ~CCIMEDispatcher();
    CCIMEDispatcher(const CCIMEDispatcher&) = delete;
    CCIMEDispatcher& operator=(const CCIMEDispatcher&) = delete;

    /// Appends d; null or an already listed delegate is ignored.
    void addDelegate(CCIMEDelegate* d);
    /// Takes d off the list; a holder loses the keyboard silently.
    void removeDelegate(CCIMEDelegate* d);
    /// Gives d the keyboard when d and the current holder agree; false for
    /// null or unlisted delegates.
    bool attachDelegateWithIME(CCIMEDelegate* d);
    /// True only when d holds the keyboard and agrees to give it back.
    bool detachDelegateWithIME(CCIMEDelegate* d);

    /// To the holder, for non-null text with len above 0.
    void dispatchInsertText(const char* text, int len);
    void dispatchDeleteBackward();
    /// To every listed delegate, in list order.
    void dispatchKeyboardWillShow(CCIMEKeyboardNotificationInfo& info);
    void dispatchKeyboardDidShow(CCIMEKeyboardNotificationInfo& info);
    void dispatchKeyboardWillHide(CCIMEKeyboardNotificationInfo& info);
    void dispatchKeyboardDidHide(CCIMEKeyboardNotificationInfo& info);

    /// The holder of the keyboard; null when none (not owned).
    CCIMEDelegate* getDelegateWithIME() const { return m_pDelegateWithIme; }
    bool isListed(CCIMEDelegate* d) const;

private:
    CCIMEDispatcher() = default;
    template <typename Call>
    void dispatchToAll(Call call);

    /// Not owned: delegates unregister themselves when destroyed.
    std::vector<CCIMEDelegate*> m_delegates;
    CCIMEDelegate* m_pDelegateWithIme = nullptr;
};

}  // namespace engine
