// Sound effects and music, synthesised from recipes and written as 16-bit
// mono PCM WAV files.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace assetgen {

// One job per sound or tune of a sounds recipe.
std::vector<std::function<void()>> soundJobs(const nlohmann::json& recipe, const std::string& where,
                                             const std::string& resDir);

// Writes samples in [-1, 1] as a 16-bit PCM WAV file.
void writeWav(const std::string& path, const std::vector<float>& samples, int sampleRate);

// Render one recipe to samples in [-1, 1] at `sampleRate`; `where` names it in errors.
std::vector<float> renderEffect(const nlohmann::json& recipe, int sampleRate, const std::string& where);
std::vector<float> renderTune(const nlohmann::json& recipe, int sampleRate, const std::string& where);

}  // namespace assetgen
