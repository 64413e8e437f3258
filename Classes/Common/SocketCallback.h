#pragma once

#include "cocoa/CCObject.h"

/// One registration of the reply routing table: replies with message id
/// `proto` go to `owner`'s handler.
class SocketCallback : public engine::CCObject {
public:
    SocketCallback(int proto, engine::NodeDataSelector handler, engine::CCObject* owner)
        : m_nProto(proto), m_pOwner(owner), m_pfnFunc(handler) {}

    virtual int getProto() const { return m_nProto; }
    virtual void setProto(int proto) { m_nProto = proto; }
    /// Not retained: every owner unregisters before it is destroyed.
    virtual engine::CCObject* getOwner() const { return m_pOwner; }
    virtual void setOwner(engine::CCObject* owner) { m_pOwner = owner; }
    virtual engine::NodeDataSelector getFunc() const { return m_pfnFunc; }
    virtual void setFunc(engine::NodeDataSelector func) { m_pfnFunc = func; }

private:
    int m_nProto = 0;
    engine::CCObject* m_pOwner = nullptr;  // not owned
    engine::NodeDataSelector m_pfnFunc = nullptr;
};
