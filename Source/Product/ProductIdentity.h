#pragma once

// The product's identity as the processor, the data folder and the presets use it. The
// plug-in wrappers get the same values (plus codes and categories) from CMakeLists.txt.
namespace ProductIdentity
{
    inline constexpr const char* pluginName = "Vyr";
    inline constexpr const char* makerName = "Orvane";
    inline constexpr const char* version = "1.1.2";
    /** The maker's web site (About box) and the folder of its update files. */
    inline constexpr const char* makerWebsite = "https://orvane.audio";
    inline constexpr const char* updateEndpoint = "https://orvane.audio/updates";
    /** What follows the maker's name in its legal notice. */
    inline constexpr const char* makerLegalSuffix = "Ltd";
}
