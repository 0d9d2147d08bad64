/*
 * Defines the single instance of each signal, shared by those who raise it and those who
 * subscribe.
 */
#include "Common/DataSignals.h"

namespace DataSignals {

Signal<> unlimitedLifeEnded;
Signal<> progressRestored;
Signal<const std::string&, const std::string&, const std::string&> singleKeyUpload;

}  // namespace DataSignals
