/*
 * Forwards these MFUtils calls to the HostBridge that is current at the moment of the call and
 * keeps nothing itself.
 */
#include "shell/MFUtils.h"

#include "platform/HostBridge.h"

void MFUtils::showOffer() {
    HostBridge::instance().showOffer();
}

void MFUtils::showADDd() {
    HostBridge::instance().showADD();
}

void MFUtils::loadADD() {
    HostBridge::instance().loadADD();
}

int MFUtils::getJifenPoint() {
    return HostBridge::instance().getPoint();
}

std::string MFUtils::getCurrentLanguage() {
    return HostBridge::instance().getCurrentLanguage();
}
