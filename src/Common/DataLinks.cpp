#include "Common/DataLinks.h"

DataLinksTable DataLinks;
