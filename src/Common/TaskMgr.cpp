#include "Common/TaskMgr.h"

TaskMgr& TaskMgr::getInstance() {
    static TaskMgr instance;
    return instance;
}
