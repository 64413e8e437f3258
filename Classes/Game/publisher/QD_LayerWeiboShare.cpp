/*
 * Creates the share window and stores the two strings its caller supplies.
 */
#include "publisher/QD_LayerWeiboShare.h"

#include "frame/LayoutReading.h"

QD_LayerWeiboShare* QD_LayerWeiboShare::create() { return createWithInit<QD_LayerWeiboShare>(); }

void QD_LayerWeiboShare::setString(const std::string& text, const std::string& second)
{
    m_text = text;
    m_second = second;
}
