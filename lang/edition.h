#pragma once

#include <array>

namespace lang {

enum class Edition { English, German, Turkish };

inline constexpr std::array<Edition, 3> allEditions{Edition::English, Edition::German,
                                                    Edition::Turkish};

// The edition this program was built as (the METER_EDITION build setting).
Edition builtEdition();

const char* editionName(Edition edition);

} // namespace lang
