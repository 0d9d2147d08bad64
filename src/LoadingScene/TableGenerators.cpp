/*
 * Gates the two table generators behind a config switch and a desktop platform, and runs them in a
 * fixed order.
 */
#include "LoadingScene/TableGenerators.h"

#include "Conf/Config.h"
#include "GenGameMode.h"
#include "GenMapButtonPos.h"
#include "engine/sys/Platform.h"

bool RunTableGenerators() {
    auto p = engine::platform();
    if (!Config.on("PROCESS_LEVEL") || (p != engine::Platform::Windows && p != engine::Platform::Mac)) return false;
    GenGameMode::Generate();
    GenMapButtonPos::Generate();
    return true;
}
