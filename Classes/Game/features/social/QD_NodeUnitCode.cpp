/*
 * Sends a gift code in two steps: the click opens the input box with this row as receiver, and
 * setString hands the text on.
 */
#include "features/social/QD_NodeUnitCode.h"

#include "model/base/LayoutReading.h"
#include "model/base/QD_Message.h"
#include "features/social/QD_LayerSettingMain.h"

QD_NodeUnitCode* QD_NodeUnitCode::create() { return createWithInit<QD_NodeUnitCode>(); }

bool QD_NodeUnitCode::init()
{
    return initWithLayout(kLayout, {{"onCodeRewardClick", static_cast<engine::ControlSelector>(&QD_NodeUnitCode::onCodeRewardClick)}});
}

void QD_NodeUnitCode::onCodeRewardClick(engine::CCObject*, unsigned int)
{
    QD_Message::sharedQD_Message()->showEditBox("输入礼品码", "点击输入", "确定", this);
}

void QD_NodeUnitCode::setString(const char* text)
{
    // Outside a settings window the text goes nowhere.
    if (QD_LayerSettingMain* settings = settingWindow()) settings->cs_gift_request(text);
}
