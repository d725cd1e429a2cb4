/*
 * Default factory: each loop is a plain SMessageLoop made with new and deleted.
 */
#pragma once
#include "core/IMsgLoopFactory.h"
#include "base/SAutoRefPtr.h"

namespace WUI {

class SDefMsgLoopFactory : public TObjRefImpl<IMsgLoopFactory> {
public:
    SMessageLoop* CreateMsgLoop() override { return new SMessageLoop; }
    void DestroyMsgLoop(SMessageLoop* loop) override { delete loop; }
};

}  // namespace WUI
