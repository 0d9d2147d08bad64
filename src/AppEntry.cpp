#include "AppEntry.h"

#include <cstdlib>
#include <exception>
#include <filesystem>

#include "Common/Purchase.h"
#include "Common/RunGlobals.h"
#include "Facebook/FacebookCallback.h"
#include "Lang/Language.h"
#include "Lib/Log.h"
#include "LoadingScene/SplashLoadingScene.h"
#include "engine/core/Director.h"
#include "engine/native/Native.h"
#include "engine/render/View.h"
#include "engine/sys/Files.h"
#include "Lib/DeviceQueries.h"
#include "Lib/NativeBridge.h"

using namespace engine;

namespace {

std::string programDirectory() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}

void initNativeStore() {
    // Our loop never stops for a failed native call, so there is nothing to
    // resume; the failure is only worth a line.
    callIOS("IAPHelper", "init", {{"product", NativeValue("BuyDiamond1")}}, "the native store did not start");
    callIOS("IAPHelper", "registerScriptHandler",
            {{"scriptHandler", NativeValue(NativeCallback([](const std::string&) {}))}});
}

}  // namespace

std::string resourceRoot() {
    if (const char* env = std::getenv("ORBALON_RES_DIR")) return env;
    std::string dir = programDirectory();
    if (!dir.empty()) {
        // The build's tree beside the program's folder, or an installed
        // program's tree under its prefix.
        auto beside = std::filesystem::path(dir).parent_path() / "res";
        if (std::filesystem::is_directory(beside)) return beside.string();
        auto installed = (std::filesystem::path(dir) / ORBALON_INSTALLED_RES).lexically_normal();
        if (std::filesystem::is_directory(installed)) return installed.string();
    }
    return ORBALON_RES_DIR;
}

std::string __G__TRACKBACK__(const std::string& message) {
    // At warning level: the game's log leaves debug lines out (startGame).
    Log::w("----------------------------------------");
    Log::w("LUA ERROR: %s", message.c_str());
    Log::w("----------------------------------------");
    return message;
}

void startGame() {
    // The resource trees: "res" names ("res/Levels/...") resolve from the
    // tree's parent, everything else from the tree itself.
    std::string res = resourceRoot();
    files::addSearchPath(std::filesystem::path(res).parent_path().string());
    files::addSearchPath(res);

    Log::silenceDebug();

    native::registerEntryPoint("__G__TRACKBACK__", [](const std::string& m) { __G__TRACKBACK__(m); });
    Purchase::registerEntryPoints();
    registerFacebookEntryPoints();
    native::registerEntryPoint("StartLoading", [](const std::string&) {
        if (auto layer = SplashLoadingScene::lastCreated().lock()) layer->startLoading();
    });

    try {
        if (isIOS() || isMac()) {
            initNativeStore();
            Language l = judgeSelectedLanguage();
            gLanguage.select(l);
            gRes.select(l);
        }
        auto& d = Director::instance();
        auto& view = d.getView() ? *d.getView() : d.createView("Bubble");
        view.setDesignResolutionSize(720, 1280, ResolutionPolicy::NoBorder);
        auto loading = SplashLoadingScene::createScene();
        if (d.getRunningScene()) d.replaceScene(loading);
        else d.runWithScene(loading);
    } catch (const std::exception& e) {
        __G__TRACKBACK__(e.what());
        throw;
    }
}
