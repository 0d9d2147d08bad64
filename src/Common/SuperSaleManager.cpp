#include "Common/SuperSaleManager.h"

#include "Common/UserData.h"

std::string SuperSaleManager::status = "NoSuperSale";
bool SuperSaleManager::displayed = false;

void SuperSaleManager::InitSuperSale() {}

double SuperSaleManager::GetSuperRemainTM() { return 0; }

void SuperSaleManager::StopSale() {
    status = "NoSuperSale";
    UserData.saveInt("OnSaleStartTM", "OnSaleStartTM", -1);
}

void SuperSaleManager::StartNewSuperSale() {}

void SuperSaleManager::StartNormalValueProbe() {}

void SuperSaleManager::reset() {
    status = "NoSuperSale";
    displayed = false;
}
