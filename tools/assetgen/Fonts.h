// Bitmap fonts (AngelCode BMFont, text format), fixed-cell digit maps and the
// TrueType files the engine renders layout texts with.
#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

namespace assetgen {

// One job per font, digit map or copied file of a fonts recipe.
std::vector<std::function<void()>> fontJobs(const nlohmann::json& recipe, const std::string& where,
                                            const std::string& resDir);

}  // namespace assetgen
