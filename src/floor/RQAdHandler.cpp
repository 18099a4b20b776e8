#include "floor/RQAdHandler.h"

#include "gv/HostBridge.h"

void RQAdHandler::callAndroidFunction(int status) {
    // Not found is fine: a host without the Java side simply hears nothing.
    gv::HostBridge::instance().callStaticVoidIntMethod("com/Corvellum/Grillvane/Grillvane", "callBackPlayerStatus",
                                                       "(I)V", status);
}
