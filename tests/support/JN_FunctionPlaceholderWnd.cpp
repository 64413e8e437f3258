/*
 * Builds a window that shows a feature's configured name centred on a coloured layer. create looks
 * the name up by function type, attaches the function as data source, then has initWithName add
 * the layer and label.
 */
#include "support/JN_FunctionPlaceholderWnd.h"

#include "CCDirector.h"
#include "ui/nav/CCFunctionInterface.h"
#include "label_nodes/CCLabelTTF.h"
#include "layers_scenes_transitions_nodes/CCLayerColor.h"
#include "model/main/JN_FunctionConfigure.h"
#include "model/main/JN_FunctionItem.h"

JN_FunctionPlaceholderWnd* JN_FunctionPlaceholderWnd::create(NSGameFunction::CCFunctionInterface* function)
{
    // A null function or an unknown type gives no item, and the window is then built with an empty
    // name.
    const JN_FunctionItem* item =
        function ? JN_FunctionConfigure::getInstance()->queryFunctionItemByType(
                       static_cast<unsigned short>(function->getFunctionType()))
                 : nullptr;
    auto* window = new JN_FunctionPlaceholderWnd();
    // The new window carries one reference: failure releases it here, success hands it to the
    // autorelease pool, so a caller that keeps the window must retain it.
    if (!window->setDataSource(function) || !window->initWithName(item ? item->getFunctionName() : "")) {
        window->release();
        return nullptr;
    }
    window->autorelease();
    return window;
}

bool JN_FunctionPlaceholderWnd::setDataSource(NSGameFunction::CCFunctionDataSource* source)
{
    m_pDataSource = source;
    holdDataSource(source);
    return true;
}

bool JN_FunctionPlaceholderWnd::initWithName(const std::string& name)
{
    if (!init()) return false;
    m_name = name;
    // Without a shared director, the panel falls back to 640 by 960.
    const engine::CCSize size = engine::CCDirector::hasSharedDirector()
                                    ? engine::CCDirector::sharedDirector()->getWinSize()
                                    : engine::CCSize(640, 960);
    addChild(engine::CCLayerColor::create(engine::ccColor4B{16, 22, 38, 230}, size.width, size.height));
    // A label that cannot be created is left out, and the window still counts as built.
    if (engine::CCLabelTTF* label = engine::CCLabelTTF::create(name.c_str(), "Helvetica", 32)) {
        label->setPosition(engine::CCPoint(size.width / 2, size.height / 2));
        addChild(label);
    }
    return true;
}
