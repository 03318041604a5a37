#pragma once
// The Java host activity as the game sees it: an offer wall, advertisements, the reward
// points earned there and the device language. One implementation per platform: JNI on a
// device, a simulated host on the desktop, a recorder in tests.
#include <memory>
#include <string>

class HostBridge {
  public:
    virtual ~HostBridge() = default;

    // The current session's bridge: JNI on Android (installed when the library loads), the
    // desktop host its main installs, or, before any is installed, none (no offers, no points,
    // no language). Main thread only.
    static HostBridge& instance();
    // Installs a bridge in the current session (the desktop main passes one built from its
    // command line) and makes the language text take its code from the installed bridge.
    static void setInstance(std::unique_ptr<HostBridge> bridge);

    virtual void showOffer() = 0;
    virtual void showADD() = 0;
    virtual void loadADD() = 0;
    // The host's running total of reward points; 0 when the host cannot tell.
    virtual int getPoint() = 0;
    // The device language code such as "zh-CN"; empty when the host cannot tell.
    virtual std::string getCurrentLanguage() = 0;
};
