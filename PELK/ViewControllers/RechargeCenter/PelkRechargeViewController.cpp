/*
 * Runs the payment form of one channel, whose type is fixed at construction. loadView builds the
 * views and rows, setOrientationLayoutSubviews places them, and startRecharge checks the amount,
 * stores it in the shared order record and sends the request for the type. Replies return through
 * replyTo, which drops them once the form is gone; takeOrder records the order number before the
 * web page, the bank-card plug-in or the success notice follows. Text messages take their own
 * path: a price list fetched on load becomes check boxes, and payment goes through a confirm
 * screen or the message composer.
 */
#include "ViewControllers/RechargeCenter/PelkRechargeViewController.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "Model/PelkConfig.h"
#include "Model/PelkDataInterface.h"
#include "Model/PelkUserService.h"
#include "PelkRechargeParameters.h"
#include "UIKeyboard.h"
#include "UINotificationObserver.h"
#include "UIViewAnimation.h"
#include "UIScreen.h"
#include "UIWindow/PelkKeyWindow.h"
#include "Utility/PelkDevice.h"
#include "Utility/PelkFormData.h"
#include "ViewControllers/RechargeCenter/PelkRechargeBarItems.h"
#include "ViewControllers/RechargeCenter/PelkRechargeFormModel.h"
#include "ViewControllers/RechargeCenter/PelkSMSChannelViewController.h"
#include "ViewControllers/RechargeCenter/PelkWebRechargeViewController.h"
#include "ViewControllers/RechargeCenter/detail/ReplyText.h"
#include "Views/PelkAmountPickerView.h"
#include "Views/PelkBankCardPlugin.h"
#include "UIMessageComposeView.h"

using pelkrecharge::isLandscape;
using pelkrecharge::detail::textOf;
using pelkrecharge::toast;
using uikit::UIColor;
using uikit::UIRect;

namespace {

constexpr int kAlipay = 0, kUppay = 1, kTenpay = 2, kUnicomCard = 3, kMobileCard = 4;
// Three rows are built for each type, though the non-card forms show just the first, so the row
// vectors have the same size everywhere.
constexpr int kRows = 3;
const UIColor kDarkGrey{0.333f, 0.333f, 0.333f, 1};
const UIColor kBoxOff{0.969f, 0.894f, 0.686f, 1};
const UIColor kBoxOn{0.875f, 0.565f, 0.039f, 1};

bool isCard(int type) { return type == kUnicomCard || type == kMobileCard; }

/// The project's id, the parameters' server id and role, the user's name.
struct OrderContext {
    std::string projectId, serverId, roleName, userName;
};

// Collected afresh for each request. The project and the parameters may be null; their fields then
// stay empty strings and the request still goes out.
OrderContext orderContext()
{
    OrderContext context;
    if (const auto project = PelkConfig::sharedInstance()->project()) context.projectId = project->projectId;
    if (const auto parameters = PelkConfig::sharedInstance()->rechargeParameters()) {
        context.serverId = parameters->serverId;
        context.roleName = parameters->roleName;
    }
    context.userName = PelkUserService::sharedInstance()->userName();
    return context;
}

/// The game's amount, read as an integer; 0 without one.
int gameAmount()
{
    const auto parameters = PelkConfig::sharedInstance()->rechargeParameters();
    // atoi stops at the first character that is no digit, so "30.00" gives 30, and an empty text
    // gives 0.
    return parameters ? std::atoi(parameters->rechargeAmount().c_str()) : 0;
}

/// A channel's price in whole yuan; false when it has no usable price.
bool yuanOf(const Json::Value& channel, int& yuan)
{
    // On a false return `yuan` is left untouched, so callers set it to 0 beforehand.
    if (!channel.isObject() || !channel["price"].isInt()) return false;
    const int price = channel["price"].asInt();
    if (price < 0) return false;
    // Prices come in fen; the division drops the rest, so 1050 fen reads as 10 yuan.
    yuan = price / 100;
    return true;
}

}  // namespace

// m_alive is a shared cell holding a plain pointer to this form. Callbacks that may outlive the
// form keep a weak reference to the cell instead of capturing `this`. The bar items are made here,
// so they exist before loadView has run.
PelkRechargeViewController::PelkRechargeViewController(int rechargeType, std::string contactTel,
                                                       std::string rechargeDesc)
    : m_rechargeType(rechargeType),
      m_contactTel(std::move(contactTel)),
      m_rechargeDesc(std::move(rechargeDesc)),
      m_alive(std::make_shared<PelkRechargeViewController*>(this))
{
    m_returnButton = pelkrecharge::makeReturnButton([this] { closeBtnClick(); });
    m_logo = pelkrecharge::makeLogo();
}

// The cell is cleared first, so a callback that fires while the rest is taken down finds a null
// pointer instead of a half-destroyed form.
PelkRechargeViewController::~PelkRechargeViewController()
{
    *m_alive = nullptr;
    // Drops the keyboard observers if they are still registered; their handlers capture `this` and
    // must not outlive it.
    viewWillDisappear();
    if (m_rotation) {
        // The rotation observer captures `this` too, and it lives from loadView to here, not just
        // while the form is visible.
        m_rotation->stop();
        m_rotation->release();
    }
    // uppayPluginResult resets m_plugin, so a plug-in still held here has not reported its result
    // yet.
    if (m_plugin) m_plugin->cancelQuietly();
}

// Wraps a member function as a reply handler that may arrive late. Both tests are needed: the lock
// fails once the cell is gone, and the inner pointer is null while the destructor runs. The
// handler holds the cell weakly, so a pending request does not prolong its life.
template <typename Handler>
std::function<void(const Json::Value&)> PelkRechargeViewController::replyTo(Handler handler)
{
    std::weak_ptr<PelkRechargeViewController*> alive = m_alive;
    return [alive, handler](const Json::Value& reply) {
        const auto form = alive.lock();
        if (form && *form) ((*form)->*handler)(reply);
    };
}

bool PelkRechargeViewController::succeeded(const Json::Value& reply) { return pelk::lastResultCode(reply) == 0; }

// Builds the views back to front, then the rows, the description and the overlay, and lays them
// out once at the end. The order matters in two ways: a later subview lies above an earlier one,
// and the layout touches nearly all of these members, so they must exist before it runs.
std::shared_ptr<uikit::UIView> PelkRechargeViewController::loadView()
{
    const uikit::UIRect screen = uikit::UIScreen::bounds();
    // The 44 points are the height of the bar above the form, the same as in the portrait layout.
    auto view = std::make_shared<uikit::UIView>(UIRect{0, 0, screen.width, screen.height - 44});
    view->setClassName(className());
    // A plain pointer, because the layout at the end of this method already works on the view
    // before it is returned. The shared pointer handed back is what owns it.
    m_root = view.get();
    m_contentHeight = 0;
    m_rechargeAmount = 0;
    // The texts and the amount's row must be set before buildRows and the first layout, which
    // index with them.
    m_rechargeText = PelkRechargeFormModel::rechargeText(m_rechargeType);
    m_amountIndex = PelkRechargeFormModel::amountIndex(m_rechargeType);

    m_background = std::make_shared<uikit::UIView>();
    m_background->setBackgroundColor({0.996f, 0.996f, 0.996f, 1});
    m_background->setUserInteractionEnabled(false);
    view->addSubview(m_background);
    m_rechargeTextBg = std::make_shared<uikit::UIImageView>();
    m_rechargeTextBg->setImageName("pelk_recharge_type_selected_type_bg.png");
    m_rechargeTextBg->setStretchableCaps(10, 10);
    m_rechargeTextBg->setUserInteractionEnabled(false);
    view->addSubview(m_rechargeTextBg);
    m_rechargeSuccessTipsView = std::make_shared<uikit::UIImageView>(UIRect{0, 0, 24, 24});
    m_rechargeSuccessTipsView->setImageName("pelk_success_tips.png");
    m_rechargeSuccessTipsView->setUserInteractionEnabled(false);
    view->addSubview(m_rechargeSuccessTipsView);
    m_labelrechargeChoice = std::make_shared<uikit::UIRichTextLabel>();
    m_labelrechargeChoice->setClassName("PelkRechargeBanner");
    m_labelrechargeChoice->setFont(17, true);
    m_labelrechargeChoice->setUserInteractionEnabled(false);
    view->addSubview(m_labelrechargeChoice);
    m_contentView = std::make_shared<uikit::UIImageView>();
    m_contentView->setImageName("pelk_input_bg.png");
    m_contentView->setStretchableCaps(10, 10);
    m_contentView->setUserInteractionEnabled(false);
    view->addSubview(m_contentView);
    m_scrollView = std::make_shared<uikit::UIScrollView>();
    m_scrollView->setClassName("PelkRechargeFormScroll");
    view->addSubview(m_scrollView);
    m_wholeScreenButton = std::make_shared<uikit::UIButton>();
    m_wholeScreenButton->setClassName("PelkRechargeEndEditing");
    m_wholeScreenButton->addTouchUpInside([this](uikit::UIButton&) { uikit::endEditing(*m_root); });
    // Added to the scroll view before anything else, so it lies beneath the rows and buttons. They
    // get their own taps, and a tap between them ends editing.
    m_scrollView->addSubview(m_wholeScreenButton);

    m_btnRecharge = std::make_shared<uikit::UIButton>(UIRect{0, 0, 86, 38});
    m_btnRecharge->setClassName("PelkRechargeConfirm");
    m_btnRecharge->setBackgroundImage("pelk_logindialog_orange_btn.png");
    m_btnRecharge->setBackgroundStretchableCaps(10, 10);
    m_btnRecharge->setBackgroundColor({0.957f, 0.522f, 0.137f, 1});
    m_btnRecharge->setCornerRadius(8);
    m_btnRecharge->setTitle("确 定");
    m_btnRecharge->setTitleColor(UIColor::white());
    m_btnRecharge->addTouchUpInside([this](uikit::UIButton&) { startRecharge(); });
    m_btnBack = std::make_shared<uikit::UIButton>(UIRect{0, 0, 86, 38});
    m_btnBack->setClassName("PelkRechargeCancel");
    m_btnBack->setBackgroundImage("pelk_logindialog_gray_btn.png");
    m_btnBack->setBackgroundStretchableCaps(10, 10);
    m_btnBack->setBackgroundColor(UIColor::darkGray());
    m_btnBack->setCornerRadius(8);
    m_btnBack->setTitle("取 消");
    m_btnBack->setTitleColor(UIColor::white());
    m_btnBack->addTouchUpInside([this](uikit::UIButton&) { closeBtnClick(); });
    m_horizontalLine = std::make_shared<uikit::UIView>();
    m_horizontalLine->setBackgroundColor({0.86f, 0.88f, 0.86f, 1});
    m_horizontalLine->setUserInteractionEnabled(false);
    m_scrollView->addSubview(m_btnRecharge);
    m_scrollView->addSubview(m_btnBack);
    m_scrollView->addSubview(m_horizontalLine);

    buildRows();

    m_rechargeInfoWebView = std::make_shared<uikit::UIWebView>(UIRect{10, 0, 270, 10});
    m_rechargeInfoWebView->setClassName("PelkRechargeFormDesc");
    m_rechargeInfoWebView->setUserInteractionEnabled(false);
    m_rechargeInfoWebView->setFontSize(uikit::UIScreen::isPad() ? 24 : 14);
    m_scrollView->addSubview(m_rechargeInfoWebView);

    // Only created here, not shown. It must exist before the first layout, which asks whether it
    // has a superview.
    m_darkView = pelkrecharge::makeWaitingOverlay(m_root->bounds());

    m_labelrechargeChoice->setText(PelkRechargeFormModel::bannerText(m_rechargeType));
    // Registered once the views are built, since its handler runs the whole layout. The destructor
    // stops and releases it.
    m_rotation = new uikit::UINotificationObserver(uikit::UIScreen::kWillChangeStatusBarOrientation, [this] {
        // The description is fitted again in the new width, and the form
        // laid out with it.
        const int now = uikit::UIScreen::statusBarOrientation();
        // The same test as in the layout. Without it an unknown orientation would zero
        // m_contentHeight and the layout would then return without setting it again.
        if (!isLandscape(now) && now != 1 && now != 2) return;
        m_contentHeight = 0;
        setOrientationLayoutSubviews(now);
    });
    // The layout loads the description at its final width.
    setOrientationLayoutSubviews(uikit::UIScreen::statusBarOrientation());

    // The text-message form has nothing to choose from until the server's list arrives, so the
    // overlay covers it until requestGetMessageListDidFinish hides it.
    if (m_rechargeType == kTextMessage) {
        showOverlay();
        const OrderContext context = orderContext();
        PelkDataInterface::sharedInstance()->getMessageListWithProjectId(
            context.projectId, context.serverId, context.userName, context.roleName,
            PelkDevice::sharedInstance()->imsi(), 0, replyTo(&PelkRechargeViewController::requestGetMessageListDidFinish));
    }
    return view;
}

// Fills three parallel vectors, where index i is the label, box and field of row i. The frames
// given here are placeholders that layoutRow replaces. After the loop the rows are adapted to the
// type: the cards get length limits and a picker for the amount, the others keep row 0 visible.
void PelkRechargeViewController::buildRows()
{
    for (int i = 0; i < kRows; ++i) {
        auto label = std::make_shared<uikit::UILabel>(UIRect{0, 0, 90, 32});
        label->setFont(uikit::UIScreen::isPad() ? 20 : 15, true);
        label->setTextColor(kDarkGrey);
        label->setUserInteractionEnabled(false);
        auto back = std::make_shared<uikit::UIImageView>(UIRect{0, 0, 150, 32});
        back->setImageName("pelk_input_bg.png");
        back->setStretchableCaps(10, 10);
        back->setUserInteractionEnabled(false);
        auto field = std::make_shared<PelkNoMenuTextFiled>(UIRect{0, 0, 140, 32});
        field->setClassName("PelkRechargeField");
        field->setFontSize(15);
        field->setTextColor(kDarkGrey);
        uikit::UITextField::Delegate delegate;
        // The position of the edit does not matter for the limit, only how much it removes and
        // adds. The handlers capture nothing, so a field may outlive the form.
        delegate.shouldChangeCharacters = [](uikit::UITextField& f, unsigned, unsigned length,
                                             const std::string& replacement) {
            return editFits(f, length, replacement);
        };
        delegate.shouldReturn = [](uikit::UITextField& f) { f.resignFirstResponder(); };
        field->setDelegate(std::move(delegate));
        m_scrollView->addSubview(label);
        m_scrollView->addSubview(back);
        m_scrollView->addSubview(field);
        m_rechargePromptLabels.push_back(label);
        m_rechargeTextFieldBackViews.push_back(back);
        m_rechargeTextFields.push_back(field);
    }
    if (isCard(m_rechargeType)) {
        // editFits enforces these limits while the user types, so a field cannot grow too long;
        // cardFits later tests for the exact length, which also catches a number that is too
        // short.
        m_rechargeTextFields[0]->setLimitLength(PelkRechargeFormModel::cardNumberLength(m_rechargeType));
        m_rechargeTextFields[1]->setLimitLength(PelkRechargeFormModel::cardPasswordLength(m_rechargeType));
        // A card password is a secret: it is drawn as bullets. The rows are
        // named for what they hold, so the walk's trace keeps both out.
        m_rechargeTextFields[0]->setClassName("PelkRechargeCardNumberField");
        m_rechargeTextFields[1]->setClassName("PelkRechargeCardPasswordField");
        m_rechargeTextFields[1]->setSecureTextEntry(true);
        // The amount row of a card is chosen, not typed: a clear button over
        // it opens the picker.
        m_amountRowButton = std::make_shared<uikit::UIButton>();
        m_amountRowButton->setClassName("PelkRechargeAmountRow");
        m_amountRowButton->addTouchUpInside([this](uikit::UIButton&) { showAmountPicker(); });
        m_scrollView->addSubview(m_amountRowButton);
    } else {
        // Hidden, not removed. layoutRow shows a row again when it places it, so for these types
        // it must be called with row 0 only.
        for (int i = 1; i < kRows; ++i) {
            m_rechargePromptLabels[static_cast<size_t>(i)]->setHidden(true);
            m_rechargeTextFieldBackViews[static_cast<size_t>(i)]->setHidden(true);
            m_rechargeTextFields[static_cast<size_t>(i)]->setHidden(true);
        }
        m_rechargeTextFields[0]->setReturnKeyType(uikit::UIReturnKeyType::Done);
    }
    m_btnAmountChoose = std::make_shared<uikit::UIButton>(UIRect{0, 0, 16, 12});
    m_btnAmountChoose->setClassName("PelkRechargeDropDown");
    m_btnAmountChoose->setImage("pelk_logindialog_dropdown_btn.png");
    m_btnAmountChoose->addTouchUpInside([this](uikit::UIButton&) { showAmountPicker(); });
    m_scrollView->addSubview(m_btnAmountChoose);
    // Comes last because it shows, hides or disables the drop-down and the row button made above.
    setStartAmount();
}

// Puts the first amount into the field and decides whether the user may change it. If the game
// asked for 30, the field reads "30", takes no input, and both ways to the picker are hidden.
// Without a game amount it starts at "50" and stays editable.
void PelkRechargeViewController::setStartAmount()
{
    PelkNoMenuTextFiled& amount = *m_rechargeTextFields[static_cast<size_t>(m_amountIndex)];
    const int fromGame = gameAmount();
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", static_cast<double>(fromGame));
    // Here the field is not shown and the check boxes set the amount, so there is nothing to lock.
    if (m_rechargeType == kTextMessage) {
        amount.setText(fromGame > 0 ? text : "50");
        return;
    }
    const bool fixed = fromGame > 0;
    amount.setText(fixed ? text : "50");
    amount.setUserInteractionEnabled(!fixed);
    m_btnAmountChoose->setHidden(fixed);
    m_btnAmountChoose->setEnabled(!fixed);
    if (m_amountRowButton) m_amountRowButton->setHidden(fixed);
}

// Tells whether an edit keeps a field within its limit. The whole edit is accepted or refused,
// nothing is cut short: with a limit of 17 and 16 units in the field, pasting two more gives 18
// and is turned down. Deleting always passes, as does any edit in a field without a limit.
bool PelkRechargeViewController::editFits(uikit::UITextField& field, unsigned length, const std::string& replacement)
{
    auto* limited = dynamic_cast<PelkNoMenuTextFiled*>(&field);
    if (limited == nullptr || limited->limitLength() <= 0 || replacement.empty()) return true;
    // `length` is what the edit replaces, so overwriting one selected character in a full field
    // still fits.
    const unsigned after = field.length() - length + uikit::UITextField::utf16Length(replacement);
    return after <= static_cast<unsigned>(limited->limitLength());
}

// Places row `row` at height `y` and gives it its texts: row 1 takes texts 2 and 3. The label
// shows in any case; `showField` governs the box and the field. If it is the amount's row, the
// drop-down and the card forms' clear button move with it.
void PelkRechargeViewController::layoutRow(int row, float y, bool showField)
{
    const bool pad = uikit::UIScreen::isPad();
    const size_t i = static_cast<size_t>(row);
    const float labelW = pad ? 100 : 80, backX = pad ? 112.5f : 90, backW = pad ? 238 : 190;
    const float fieldX = backX + 6, fieldW = pad ? 208 : 166, h = pad ? 42 : 34;
    m_rechargePromptLabels[i]->setFrame({10, y, labelW, h});
    m_rechargePromptLabels[i]->setText(m_rechargeText[2 * i]);
    m_rechargePromptLabels[i]->setHidden(false);
    m_rechargeTextFieldBackViews[i]->setFrame({backX, y, backW, h});
    m_rechargeTextFieldBackViews[i]->setHidden(!showField);
    m_rechargeTextFields[i]->setFrameAndLayout({fieldX, y, fieldW, h});
    m_rechargeTextFields[i]->setPlaceholder(m_rechargeText[2 * i + 1]);
    m_rechargeTextFields[i]->setHidden(!showField);
    if (row == m_amountIndex) {
        if (m_amountRowButton) m_amountRowButton->setFrame({fieldX, y, fieldW, h});
        // The arrow sits inside the box's right end: on a phone the box spans 90 to 280 and the
        // arrow 250 to 266.
        m_btnAmountChoose->setFrame(pad ? UIRect{312.5f, y + 12, 20, 16} : UIRect{250, y + 12, 16, 12});
    }
}

// Lays out the form from top to bottom, with m_contentHeight as the running height inside the
// scroll view; each block is placed at it and then adds its own height. It starts over at each
// call, so it can be repeated after a rotation or when the check boxes arrive. Orientations
// outside 1 to 4 change nothing.
void PelkRechargeViewController::setOrientationLayoutSubviews(int orientation)
{
    const bool landscape = isLandscape(orientation);
    if (!landscape && orientation != 1 && orientation != 2) return;
    const bool pad = uikit::UIScreen::isPad();
    const UIRect screen = uikit::UIScreen::bounds();
    // In landscape the longer side is taken as the width, whichever way round the screen reports
    // its bounds. The bar takes 32 points there and 44 in portrait.
    const float W = landscape ? std::max(screen.width, screen.height) : screen.width;
    const float H = landscape ? std::min(screen.width, screen.height) - 32 : screen.height - 44;
    m_contentHeight = 10;
    // The origin is kept, so a shift made by moveForKeyboard survives a new layout.
    m_root->setFrame({m_root->frame().x, m_root->frame().y, W, H});
    m_background->setFrame({0, 0, W, H});
    m_rechargeTextBg->setFrame({15, 18, W - 30, 38});
    m_rechargeSuccessTipsView->setFrame({27, 26, 24, 24});
    m_labelrechargeChoice->setFrameAndLayout({pad ? 60.0f : 63.0f, 27, 314, 40});
    const float side = landscape ? 30 : 15, bannerBottom = 18 + 38;
    // The scroll view lies two points inside the box at top and bottom. On a 320 x 480 portrait
    // screen H is 436: the box runs from 66 to 421 and the scroll view from 68 to 419, both 290
    // wide.
    m_contentView->setFrame({side, bannerBottom + 10, W - 2 * side, H - 15 - (bannerBottom + 10)});
    m_scrollView->setFrame({side, bannerBottom + 12, W - 2 * side, H - 17 - (bannerBottom + 12)});
    const float scrollW = m_scrollView->frame().width;
    m_wholeScreenButton->setFrame({0, 0, scrollW, m_scrollView->frame().height});

    // A row is 34 high on a phone and 42 on a pad, so the step leaves a gap of 5 or 5.5 points.
    const float rowStep = pad ? 47.5f : 39;
    // Until the price list has arrived there are no boxes and layoutCheckBoxes adds nothing;
    // initCheckBox runs the layout again when there are.
    if (m_rechargeType == kTextMessage) {
        // Only the amount label; the boxes stand in for the field.
        layoutRow(0, m_contentHeight, false);
        m_btnAmountChoose->setHidden(true);
        m_contentHeight += pad ? 66 : 51;
        layoutCheckBoxes(landscape);
    } else if (isCard(m_rechargeType)) {
        // On a phone the rows start at 10, 49 and 88 and the last ends at 122; the 120 added below
        // puts the buttons at 130.
        for (int row = 0; row < kRows; ++row) layoutRow(row, m_contentHeight + rowStep * static_cast<float>(row), true);
        m_rechargeTextFields[0]->setReturnKeyType(uikit::UIReturnKeyType::Next);
        m_rechargeTextFields[1]->setReturnKeyType(uikit::UIReturnKeyType::Next);
        m_rechargeTextFields[2]->setReturnKeyType(uikit::UIReturnKeyType::Done);
        m_contentHeight += pad ? 162 : 120;
    } else {
        layoutRow(0, m_contentHeight, true);
        m_contentHeight += pad ? (landscape ? 80 : 60) : 52;
    }
    // The drop-down stays above the field it belongs to.
    m_scrollView->addSubview(m_btnAmountChoose);

    float confirmX, cancelX, buttonW = 86, buttonH = 38;
    if (pad) {
        confirmX = landscape ? 141.25f : 111.25f;
        cancelX = landscape ? 271.25f : 241.25f;
        buttonW = 107.5f;
        buttonH = 47.5f;
    } else {
        confirmX = landscape ? 113 : 89;
        cancelX = landscape ? 217 : 193;
    }
    m_btnRecharge->setFrameAndLayout({confirmX, m_contentHeight, buttonW, buttonH});
    m_btnBack->setFrameAndLayout({cancelX, m_contentHeight, buttonW, buttonH});
    // Steps past the buttons and then leaves a gap. In a phone's card form the buttons stand at
    // 130 and are 38 high, and the line is drawn at 180.
    m_contentHeight += pad ? 50 : 40;
    m_contentHeight += pad ? 20 : 10;
    m_horizontalLine->setFrame({10, m_contentHeight, scrollW - 20, 1});

    const float descX = landscape ? 20 : 10;
    // The height of 10 is a start value. The final width has to be set before the HTML is loaded
    // and measured, because the text's height depends on where its lines break.
    m_rechargeInfoWebView->setFrame({descX, m_contentHeight, scrollW - 20, 10});
    m_rechargeInfoWebView->loadHTMLString(m_rechargeDesc);
    const float fitted = m_rechargeInfoWebView->fittedHeight();
    m_rechargeInfoWebView->setFrame({descX, m_contentHeight, scrollW - 20, fitted + 20});
    m_contentHeight += fitted + (landscape ? 20 : 10);
    m_scrollView->setContentSize({scrollW, m_contentHeight});
    // A layout during a request resizes the root, so the overlay is fitted again to cover it and
    // its spinner is centred anew.
    if (m_darkView->superview()) showOverlay();
}

void PelkRechargeViewController::viewWillAppear()
{
    if (PelkKeyWindow::sharedInstance()->navigationController()) {
        PelkKeyWindow::sharedInstance()->navigationController()->navBarBg().setHidden(false);
    }
    // Removes observers left from an earlier appearance. Two sets at once would move the form
    // twice for one keyboard.
    viewWillDisappear();
    // The two shifts must stay equal and opposite, since moveForKeyboard moves relative to the
    // current place and stores no origin.
    m_keyboardShown = new uikit::UINotificationObserver(uikit::UIKeyboard::kDidShow, [this] { moveForKeyboard(-60); });
    m_keyboardHidden = new uikit::UINotificationObserver(uikit::UIKeyboard::kWillHide, [this] { moveForKeyboard(60); });
}

void PelkRechargeViewController::viewWillDisappear()
{
    // Each pointer is cleared after its release, so the method can run again without harm;
    // viewWillAppear and the destructor both call it on top of the normal disappearance.
    for (uikit::UINotificationObserver** observer : {&m_keyboardShown, &m_keyboardHidden}) {
        if (*observer == nullptr) continue;
        (*observer)->stop();
        (*observer)->release();
        *observer = nullptr;
    }
}

// Slides the form by `dy` within 0.3 seconds. Going up by 60 and later down by 60 brings it back
// to where it began.
void PelkRechargeViewController::moveForKeyboard(float dy)
{
    // Only a phone held wide lacks the room for the rows above the keyboard.
    if (uikit::UIScreen::isPad() || m_root->frame().height > m_root->frame().width) return;
    UIRect to = m_root->frame();
    to.y += dy;
    uikit::UIViewAnimation::animate(view(), 0.3f, to, std::nullopt);
}

// The overlay's place in the view tree is the waiting state itself; there is no separate flag.
// m_darkView is null before loadView.
bool PelkRechargeViewController::isWaiting() const { return m_darkView && m_darkView->superview(); }

// Besides covering the form this disables both form buttons. The bar's return button stays
// enabled, so the user can leave while a request runs. Calling it while the overlay already shows
// just refits it.
void PelkRechargeViewController::showOverlay()
{
    pelkrecharge::showWaitingOverlay(*m_darkView, *m_root);
    m_btnRecharge->setEnabled(false);
    m_btnBack->setEnabled(false);
}

// Each way out of a request has to pass through here, or the form stays covered with its confirm
// and cancel buttons disabled.
void PelkRechargeViewController::hideOverlay()
{
    m_darkView->removeFromSuperview();
    m_btnRecharge->setEnabled(true);
    m_btnBack->setEnabled(true);
}

// m_picker is a weak reference, since the view tree owns the picker; the result is null once the
// picker is gone. The cast holds because showAmountPicker stores nothing but a
// PelkAmountPickerView there.
PelkAmountPickerView* PelkRechargeViewController::amountPicker() const
{
    return static_cast<PelkAmountPickerView*>(m_picker.lock().get());
}

// Ends editing first, so no field is being typed in while the picker is open. The picker receives
// the amounts as plain whole numbers such as "50" and a bare pointer to this form.
void PelkRechargeViewController::showAmountPicker()
{
    uikit::endEditing(*m_root);
    std::vector<std::string> amounts;
    for (const int amount : PelkRechargeFormModel::pickerAmounts(m_rechargeType)) amounts.push_back(std::to_string(amount));
    UIRect frame = m_root->frame();
    // The form's view stands below the bar: from version 7 the picker covers
    // it from its top.
    frame.x = 0;
    if (!PelkDevice::isSystemVersionBefore("7.0")) frame.y -= 44;
    auto picker = std::make_shared<PelkAmountPickerView>(frame, this, std::move(amounts));
    m_root->addSubview(picker);
    m_picker = picker;
}

// Handles the confirm button: read the amount, check it, store it in the order record, raise the
// overlay, then send the request that belongs to the type. A refused amount stops it before
// anything is stored or sent.
void PelkRechargeViewController::startRecharge()
{
    for (const auto& field : m_rechargeTextFields) field->resignFirstResponder();
    // For text messages the amount was already set by checkboxClick; the hidden field's text must
    // not replace it.
    if (m_rechargeType != kTextMessage) {
        m_rechargeAmount = static_cast<float>(PelkRechargeFormModel::amountFromText(
            m_rechargeTextFields[static_cast<size_t>(m_amountIndex)]->text()));
    }
    const std::string problem = PelkRechargeFormModel::amountProblem(m_rechargeAmount);
    if (!problem.empty()) {
        toast(problem);
        return;
    }
    // The order record is shared through PelkConfig and is filled before the request, so the money
    // is in place when the reply adds the order number.
    PelkConfig::sharedInstance()->rechargeOrder().pelkRechargeOrderMoney =
        PelkRechargeFormModel::moneyText(m_rechargeAmount);
    // Raised before the request goes out: a second tap cannot send another order, and a reply's
    // hideOverlay comes after this call.
    showOverlay();
    const OrderContext c = orderContext();
    const std::string amount = PelkRechargeFormModel::moneyText(m_rechargeAmount);
    PelkDataInterface* server = PelkDataInterface::sharedInstance();
    // Alipay and Tenpay share one reply handler, as both answer with the address of a page to
    // open. The bank card and the prepaid cards have their own.
    switch (m_rechargeType) {
    case kAlipay:
        server->alipayRechargeWithRechargeProjectId(c.projectId, c.serverId, c.userName, c.roleName, amount, 0,
                                                    replyTo(&PelkRechargeViewController::requestWebOrderDidFinish));
        break;
    case kTenpay:
        server->tenpayRechargeWithRechargeProjectId(c.projectId, c.serverId, c.userName, c.roleName, amount, 0,
                                                    replyTo(&PelkRechargeViewController::requestWebOrderDidFinish));
        break;
    case kUppay:
        server->uppayRechargeWithRechargeProjectId(c.projectId, c.serverId, c.userName, c.roleName, amount, 0,
                                                   replyTo(&PelkRechargeViewController::requestUppayRechargeDidFinish));
        break;
    case kUnicomCard:
    case kMobileCard: {
        const std::string& number = m_rechargeTextFields[0]->text();
        const std::string& password = m_rechargeTextFields[1]->text();
        // The overlay is already up at this point, so a refusal has to take it down itself; no
        // reply will come to do it.
        if (!PelkRechargeFormModel::cardFits(m_rechargeType, number, password)) {
            hideOverlay();
            toast("请输入正确的卡号和密码");
            return;
        }
        // Both prepaid cards use the same request, and the channel type passed along tells them
        // apart.
        server->yeepayRechargeWithRechargeProjectId(
            c.projectId, c.serverId, c.userName, c.roleName, amount, 0, m_rechargeType, number, password,
            replyTo(&PelkRechargeViewController::requestYeepayRechargeDidFinish));
        break;
    }
    // No order request is sent for this type, so payByTextMessage takes the overlay down itself.
    case kTextMessage: payByTextMessage(); break;
    default: hideOverlay(); break;
    }
}

// The common first step of the order replies. It removes the overlay, shows the failure toast when
// the result is not a success, and otherwise records the order number. Callers go on only when it
// returns true.
bool PelkRechargeViewController::takeOrder(const Json::Value& reply)
{
    hideOverlay();
    if (!succeeded(reply)) {
        toast(pelkrecharge::kNetworkFailure);
        return false;
    }
    // Without an order number the order record holds none, so a later
    // pay-cancel message never names an earlier order.
    PelkConfig::sharedInstance()->rechargeOrder().pelkRechargeOrderId = textOf(reply, "tarnOrderNum");
    return true;
}

// Opens the payment page at the "url" of the reply. The navigation controller takes ownership of
// the page; without one the page is destroyed when this method ends.
void PelkRechargeViewController::requestWebOrderDidFinish(const Json::Value& reply)
{
    if (!takeOrder(reply)) return;
    auto page = std::make_unique<PelkWebRechargeViewController>();
    page->setRechageUrl(textOf(reply, "url"));
    if (PelkNavigationController* navigation = PelkKeyWindow::sharedInstance()->navigationController())
        navigation->pushViewController(std::move(page), false);
}

void PelkRechargeViewController::requestUppayRechargeDidFinish(const Json::Value& reply)
{
    if (!takeOrder(reply)) return;
    const std::string tn = textOf(reply, "tn");
    // The plug-in is started with this value, so an empty one ends the payment with the same toast
    // as a failed reply, although the order number is already recorded.
    if (tn.empty()) {
        toast(pelkrecharge::kNetworkFailure);
        return;
    }
    std::weak_ptr<PelkRechargeViewController*> alive = m_alive;
    // The plug-in is kept in m_plugin so the destructor can cancel it. Its result comes back
    // through the weak cell, as the replies do.
    m_plugin = PelkBankCardPlugin::startPay(tn, "00", [alive](const std::string& result) {
        const auto form = alive.lock();
        if (form && *form) (*form)->uppayPluginResult(result);
    });
}

// A prepaid card needs no further screen: once the server has accepted the order, the success
// notice goes out. Its text says that the payment is still under way and names the hot-line.
void PelkRechargeViewController::requestYeepayRechargeDidFinish(const Json::Value& reply)
{
    if (!takeOrder(reply)) return;
    PelkConfig::sharedInstance()->postPaySuccessNotification(PelkRechargeFormModel::successText(m_contactTel), true);
}

// Acts on the plug-in's result word. Success posts the notice, failure and cancelling show a
// toast, and cancelling is also reported to the server. Any other word changes nothing but the
// reloaded description.
void PelkRechargeViewController::uppayPluginResult(const std::string& result)
{
    // From here on the destructor has no plug-in left to cancel.
    m_plugin.reset();
    if (result == "success") {
        PelkConfig::sharedInstance()->postPaySuccessNotification(PelkRechargeFormModel::successText(m_contactTel),
                                                                 true);
    } else if (result == "fail") {
        toast("支付失败，如需帮助请联系客服!");
    } else if (result == "cancel") {
        payCancelMessage("玩家银联内取消支付", "");
        toast("您已取消了本次支付");
    }
    m_rechargeInfoWebView->loadHTMLString(m_rechargeDesc);
}

// Reports an abandoned payment under the order number in the shared record, so it relies on
// takeOrder having set or emptied that number for the current order. `account` is empty for the
// bank card and the price in yuan for a text message. No reply is handled.
void PelkRechargeViewController::payCancelMessage(const std::string& message, const std::string& account)
{
    PelkDataInterface::sharedInstance()->commitPayCancelUrlMessageWithOrderId(
        PelkConfig::sharedInstance()->rechargeOrder().pelkRechargeOrderId, message, account, nullptr);
}

// Serves both the bar's return button and the form's cancel button. It logs the leave with the
// channel's action type when an amount is present, then returns to the navigation's root screen,
// not just one level up.
void PelkRechargeViewController::closeBtnClick()
{
    uikit::endEditing(*m_root);
    // The field starts with the game's amount or "50", so leaving an untouched form is logged as
    // well. If the field was emptied, an amount kept from an earlier confirm still counts.
    const int typed = std::atoi(m_rechargeTextFields[static_cast<size_t>(m_amountIndex)]->text().c_str());
    if (typed > 0 || m_rechargeAmount > 0) {
        const OrderContext c = orderContext();
        PelkDataInterface::sharedInstance()->commitUserBehaviorWithProjectId(
            c.projectId, c.serverId, c.userName, PelkRechargeFormModel::actionType(m_rechargeType), "", nullptr);
    }
    // Kept as the last step, because the pop may destroy this form and no member may be touched
    // afterwards.
    if (PelkNavigationController* navigation = PelkKeyWindow::sharedInstance()->navigationController())
        navigation->popToRootViewControllerAnimated(true);
}

// Text-message channel --------------------------------------------------------

void PelkRechargeViewController::requestGetMessageListDidFinish(const Json::Value& reply)
{
    // Done before the reply is looked at, so the form becomes usable on failure too.
    hideOverlay();
    // Anything but an integer reads as 0, which means that no confirm screen is shown before the
    // composer.
    m_enablePayConfirm = reply.isObject() && reply["enablePayConfirm"].isInt() ? reply["enablePayConfirm"].asInt() : 0;
    if (!succeeded(reply)) return;
    const Json::Value& channels = reply["channels"];
    // Only entries that can be paid: a price of at least 0 fen, a service
    // number and a message body.
    m_channels = Json::Value(Json::arrayValue);
    if (channels.isArray()) {
        for (const Json::Value& channel : channels) {
            int yuan = 0;
            // The price is only checked here; initCheckBox works it out again for the title.
            if (yuanOf(channel, yuan) && channel["spCode"].isString() && channel["command"].isString())
                m_channels.append(channel);
        }
    }
    if (!m_channels.empty()) initCheckBox();
}

// Makes one box per entry of m_channels and lays the form out again, since the boxes push the
// buttons and the description down.
void PelkRechargeViewController::initCheckBox()
{
    // Clearing the vector alone would leave the old boxes in the scroll view, which holds them as
    // subviews.
    for (const auto& box : m_checkBoxBtns) box->removeFromSuperview();
    m_checkBoxBtns.clear();
    for (Json::ArrayIndex i = 0; i < m_channels.size(); ++i) {
        int yuan = 0;
        // The result can be ignored: entries without a usable price were left out when m_channels
        // was filled.
        yuanOf(m_channels[i], yuan);
        auto box = std::make_shared<uikit::UIButton>(UIRect{0, 0, 104.5f, 25});
        box->setClassName("PelkRechargeCheckBox");
        // The tag is the entry's index in m_channels, which is how payByTextMessage finds the
        // entry of a chosen box.
        box->setTag(static_cast<int>(i));
        box->setBackgroundColor({0.969f, 0, 0, 1});
        char title[32];
        // The number has to come first in the title, because checkboxClick reads the amount back
        // from it.
        std::snprintf(title, sizeof title, "%d元", yuan);
        box->setTitle(title);
        box->setTitleColor({0.2f, 0.1f, 0, 1});
        box->titleLabel().setFont(15, false);
        box->setSelected(true);
        box->addTouchUpInside([this](uikit::UIButton& tapped) { checkboxClick(tapped); });
        m_scrollView->addSubview(box);
        m_checkBoxBtns.push_back(box);
    }
    setOrientationLayoutSubviews(uikit::UIScreen::statusBarOrientation());
}

// Arranges the boxes in rows from the current m_contentHeight and then advances it past them.
// Portrait has two columns, so the box with index 4 goes to column 0 of the third row, 64 points
// below the first.
void PelkRechargeViewController::layoutCheckBoxes(bool landscape)
{
    const size_t n = m_checkBoxBtns.size();
    if (n == 0) return;
    const UIRect screen = uikit::UIScreen::bounds();
    const float longSide = std::max(screen.width, screen.height);
    const size_t columns = landscape ? 3 : 2;
    for (size_t i = 0; i < n; ++i) {
        const float column = static_cast<float>(i % columns), row = static_cast<float>(i / columns);
        // Three boxes with a step of 137.5 span 2 x 137.5 + 104.5 = 379.5, which is centred on the
        // screen's long side: at 480 the columns start at 50.25, 187.75 and 325.25.
        const float x = landscape ? (longSide - 379.5f) / 2 + column * 137.5f : 40 + column * 135.5f;
        const float y = m_contentHeight + (landscape ? 32 : 32) * row;
        m_checkBoxBtns[i]->setFrameAndLayout({x, y, 104.5f, 25});
    }
    // Counts full rows only; the constant added below makes room for a partly filled one. Three
    // boxes in portrait give one full row and 33 + 28 = 61 points, while the last box ends at 32 +
    // 25 = 57.
    const float rows = static_cast<float>(n / columns);
    m_contentHeight += landscape ? rows * 30 + 25 : rows * 33 + 28;
}

void PelkRechargeViewController::checkboxClick(uikit::UIButton& box)
{
    box.setSelected(!box.isSelected());
    if (!box.isSelected()) {
        box.setBackgroundColor(kBoxOff);
        return;
    }
    // Reading stops at the first character that is not part of a number, so "10元" gives 10.
    m_rechargeAmount = static_cast<float>(PelkRechargeFormModel::amountFromText(box.currentTitle()));
    box.setBackgroundColor(kBoxOn);
    // Only one box may stay selected, because payByTextMessage takes the first selected one it
    // meets.
    for (const auto& other : m_checkBoxBtns) {
        if (other.get() == &box) continue;
        other->setSelected(false);
        other->setBackgroundColor(kBoxOff);
    }
}

// Finds the chosen entry and starts its payment, either straight in the message composer or by way
// of a confirm screen, as the server's enablePayConfirm value decides.
void PelkRechargeViewController::payByTextMessage()
{
    for (const auto& box : m_checkBoxBtns) {
        if (box->isSelected()) {
            m_curChannelTag = box->tag();
            break;
        }
    }
    // Neither way waits for a server reply here, so the overlay raised by startRecharge comes down
    // now.
    hideOverlay();
    // Covers an empty list and a tag that fits no entry; both end the payment without a message.
    if (m_curChannelTag < 0 || static_cast<Json::ArrayIndex>(m_curChannelTag) >= m_channels.size()) return;
    const Json::Value& channel = m_channels[static_cast<Json::ArrayIndex>(m_curChannelTag)];
    if (m_enablePayConfirm < 1) {
        showMessageComposeView({textOf(channel, "spCode")}, textOf(channel, "command"));
        return;
    }
    auto confirm = std::make_unique<PelkSMSChannelViewController>(this, channel, textOf(channel, "payConfirmText"));
    confirm->setOrderId(m_orderId);
    if (PelkNavigationController* navigation = PelkKeyWindow::sharedInstance()->navigationController())
        navigation->pushViewController(std::move(confirm), true);
}

// Opens the message composer with the service number and the text filled in. m_composer keeps it
// alive until it reports, and the weak cell guards the report in case the form has gone by then.
void PelkRechargeViewController::showMessageComposeView(const std::vector<std::string>& recipients,
                                                        const std::string& body)
{
    std::weak_ptr<PelkRechargeViewController*> alive = m_alive;
    m_composer = std::make_unique<uikit::UIMessageComposeView>(recipients, body, [alive](int result) {
        const auto form = alive.lock();
        if (form && *form) (*form)->messageComposeDidFinish(result);
    });
    m_composer->present();
    // Must be matched by the fakeShowWindow call in messageComposeDidFinish, which runs for each
    // result.
    PelkKeyWindow::sharedInstance()->fakeHideWindow();
}

void PelkRechargeViewController::messageComposeDidFinish(int result)
{
    hideOverlay();
    PelkKeyWindow::sharedInstance()->fakeShowWindow();
    // Stays 0 when no entry is chosen; otherwise it is the entry's price in whole yuan, sent along
    // with a failure or cancel report.
    int yuan = 0;
    if (m_curChannelTag >= 0 && static_cast<Json::ArrayIndex>(m_curChannelTag) < m_channels.size())
        yuanOf(m_channels[static_cast<Json::ArrayIndex>(m_curChannelTag)], yuan);
    const std::string amount = std::to_string(yuan);
    // Only a sent message posts the success notice and hides the SDK window. After a failure or a
    // cancel the form stays open with a toast, and the server is told the reason and the amount.
    if (result == uikit::UIMessageComposeView::Sent) {
        PelkConfig::sharedInstance()->postPaySuccessNotification(PelkRechargeFormModel::successText(m_contactTel),
                                                                 true);
        PelkKeyWindow::sharedInstance()->hideWindowAnimated();
    } else if (result == uikit::UIMessageComposeView::Failed) {
        toast("短信发送失败，请确认您的卡是否已欠费或已失效，如需帮助请联系客服!");
        payCancelMessage("短信发送失败", amount);
    } else if (result == uikit::UIMessageComposeView::Cancelled) {
        toast("您已取消了本次支付");
        payCancelMessage("短信发送取消", amount);
    }
    // The composer goes last: this runs inside its own report.
    if (m_composer) m_composer->dismiss();
}
