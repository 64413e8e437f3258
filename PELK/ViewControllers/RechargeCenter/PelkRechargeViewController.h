#pragma once

// The payment form of one channel, pushed by the channel chooser. It takes
// the amount (and a prepaid card's number and password), checks them, asks
// the SDK server for the channel's order and goes on by channel: the web
// payment page for Alipay and Tenpay, the bank-card plug-in for UnionPay, a
// "recharge under way" alert for prepaid cards, and the text-message
// channel's boxes and composer for type 5. The current order is kept in
// PelkConfig's rechargeOrder. Card numbers and passwords are never logged.
// Main thread only.

#include <memory>
#include <string>
#include <vector>

#include <json/value.h>

#include "UIButton.h"
#include "UIImageView.h"
#include "UILabel.h"
#include "UIRichTextLabel.h"
#include "UIScrollView.h"
#include "UIWebView.h"
#include "UIWindow/PelkViewController.h"
#include "Views/PelkNoMenuTextFiled.h"

class PelkAmountPickerView;
class PelkBankCardPlugin;
namespace uikit {
class UIMessageComposeView;
class UINotificationObserver;
}  // namespace uikit

class PelkRechargeViewController : public PelkViewController {
public:
    static constexpr int kTextMessage = 5;

    PelkRechargeViewController(int rechargeType, std::string contactTel, std::string rechargeDesc);
    ~PelkRechargeViewController() override;
    std::string className() const override { return "PelkRechargeViewController"; }

    std::shared_ptr<uikit::UIView> leftBarItem() override { return m_returnButton; }
    std::shared_ptr<uikit::UIView> titleView() override { return m_logo; }

    /// The confirm button: checks, then asks for the channel's order.
    void startRecharge();
    /// The return and "取 消" buttons: the leave log when an amount was
    /// there, then back to the chooser.
    void closeBtnClick();
    /// Opens the amount picker over the form.
    void showAmountPicker();
    /// The bank-card plug-in's result: "success", "fail" or "cancel".
    void uppayPluginResult(const std::string& result);
    /// Lays the form out for a status-bar orientation (1, 2 portrait; 3, 4
    /// landscape; others leave it as it is).
    void setOrientationLayoutSubviews(int orientation);

    // Text-message channel (type 5).
    void requestGetMessageListDidFinish(const Json::Value& reply);
    void checkboxClick(uikit::UIButton& box);
    /// Hands a message to the system composer, the SDK window faked hidden.
    void showMessageComposeView(const std::vector<std::string>& recipients, const std::string& body);
    /// The composer's result: 0 cancelled, 1 sent, 2 failed.
    void messageComposeDidFinish(int result);

    int rechargeType() const { return m_rechargeType; }
    float rechargeAmount() const { return m_rechargeAmount; }
    int amountIndex() const { return m_amountIndex; }
    PelkNoMenuTextFiled& rechargeTextField(int row) { return *m_rechargeTextFields[static_cast<size_t>(row)]; }
    uikit::UILabel& rechargePromptLabel(int row) { return *m_rechargePromptLabels[static_cast<size_t>(row)]; }
    uikit::UIButton& btnRecharge() { return *m_btnRecharge; }
    uikit::UIButton& btnBack() { return *m_btnBack; }
    uikit::UIButton& btnAmountChoose() { return *m_btnAmountChoose; }
    uikit::UIWebView& rechargeInfoWebView() { return *m_rechargeInfoWebView; }
    uikit::UIRichTextLabel& labelrechargeChoice() { return *m_labelrechargeChoice; }
    uikit::UIImageView& rechargeTextBg() { return *m_rechargeTextBg; }
    uikit::UIScrollView& scrollView() { return *m_scrollView; }
    float contentHeight() const { return m_contentHeight; }
    bool isWaiting() const;
    /// The open amount picker; null when none is open.
    PelkAmountPickerView* amountPicker() const;
    /// The running bank-card plug-in; null when none runs.
    PelkBankCardPlugin* bankCardPlugin() const { return m_plugin.get(); }
    const std::vector<std::shared_ptr<uikit::UIButton>>& checkBoxBtns() const { return m_checkBoxBtns; }
    const Json::Value& channels() const { return m_channels; }
    int enablePayConfirm() const { return m_enablePayConfirm; }
    int curChannelTag() const { return m_curChannelTag; }
    /// The open text-message composer; null when none is open.
    uikit::UIMessageComposeView* messageComposer() const { return m_composer.get(); }

    void viewWillAppear() override;
    void viewWillDisappear() override;

protected:
    std::shared_ptr<uikit::UIView> loadView() override;

private:
    void buildRows();
    void setStartAmount();
    /// Lays out one visible input row at `y`.
    void layoutRow(int row, float y, bool showField);
    void initCheckBox();
    void layoutCheckBoxes(bool landscape);
    void showOverlay();
    void hideOverlay();
    /// Whether a reply counts as a success (last result code 0).
    static bool succeeded(const Json::Value& reply);
    /// An order reply's common part: the overlay goes; a failure toasts and
    /// gives false; a success keeps the order number (or none).
    bool takeOrder(const Json::Value& reply);
    void requestWebOrderDidFinish(const Json::Value& reply);
    void requestUppayRechargeDidFinish(const Json::Value& reply);
    void requestYeepayRechargeDidFinish(const Json::Value& reply);
    void payByTextMessage();
    void payCancelMessage(const std::string& message, const std::string& account);
    /// Whether a typed edit fits the field's limit.
    static bool editFits(uikit::UITextField& field, unsigned length, const std::string& replacement);
    /// Hands a reply to this form if it still exists.
    template <typename Handler>
    std::function<void(const Json::Value&)> replyTo(Handler handler);

    int m_rechargeType;
    std::string m_contactTel;
    std::string m_rechargeDesc;
    float m_rechargeAmount = 0;
    int m_amountIndex = 0;
    std::vector<std::string> m_rechargeText;
    float m_contentHeight = 0;

    std::shared_ptr<uikit::UIButton> m_returnButton;
    std::shared_ptr<uikit::UIImageView> m_logo;
    /// The form's view (owned by the base), known while it is being made.
    uikit::UIView* m_root = nullptr;
    std::shared_ptr<uikit::UIView> m_background;
    std::shared_ptr<uikit::UIImageView> m_contentView;
    std::shared_ptr<uikit::UIScrollView> m_scrollView;
    std::shared_ptr<uikit::UIButton> m_wholeScreenButton;
    std::shared_ptr<uikit::UIImageView> m_rechargeTextBg;
    std::shared_ptr<uikit::UIImageView> m_rechargeSuccessTipsView;
    std::shared_ptr<uikit::UIRichTextLabel> m_labelrechargeChoice;
    std::shared_ptr<uikit::UIButton> m_btnRecharge;
    std::shared_ptr<uikit::UIButton> m_btnBack;
    std::shared_ptr<uikit::UIView> m_horizontalLine;
    std::shared_ptr<uikit::UIButton> m_btnAmountChoose;
    std::shared_ptr<uikit::UIButton> m_amountRowButton;
    std::vector<std::shared_ptr<uikit::UILabel>> m_rechargePromptLabels;
    std::vector<std::shared_ptr<PelkNoMenuTextFiled>> m_rechargeTextFields;
    std::vector<std::shared_ptr<uikit::UIImageView>> m_rechargeTextFieldBackViews;
    std::shared_ptr<uikit::UIWebView> m_rechargeInfoWebView;
    std::shared_ptr<uikit::UIView> m_darkView;
    std::weak_ptr<uikit::UIView> m_picker;
    std::shared_ptr<PelkBankCardPlugin> m_plugin;
    uikit::UINotificationObserver* m_rotation = nullptr;
    /// The keyboard's did-show and will-hide, while the form is on top.
    uikit::UINotificationObserver* m_keyboardShown = nullptr;
    uikit::UINotificationObserver* m_keyboardHidden = nullptr;
    /// Moves the form up (or back down) by 60 points for the keyboard.
    void moveForKeyboard(float dy);

    // Text-message channel.
    std::vector<std::shared_ptr<uikit::UIButton>> m_checkBoxBtns;
    Json::Value m_channels{Json::arrayValue};
    int m_curChannelTag = 0;
    int m_enablePayConfirm = 0;
    std::string m_orderId;
    std::unique_ptr<uikit::UIMessageComposeView> m_composer;

    /// Cleared when the form goes: a late reply then does nothing.
    std::shared_ptr<PelkRechargeViewController*> m_alive;
};
