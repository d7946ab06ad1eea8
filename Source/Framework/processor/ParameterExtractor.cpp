/*
 * Collects each control and bargraph a unit reports into the public vectors, attaching the unit,
 * themeID, style and enabledWhen text that declare stored for the same zone beforehand. That text
 * waits in one map per key, keyed by zone pointer. Adding an item takes and erases its zone's
 * entries, so a declaration applies to the next item added with that zone, once. The static
 * helpers derive display names and ID bases from labels.
 */
#include "ParameterExtractor.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace
{
    std::string lowerWithout (const std::string& text, const char* removed)
    {
        std::string result;
        result.reserve (text.size());
        for (char c : text)
            if (std::strchr (removed, c) == nullptr || c == '\0')
                result.push_back ((char) std::tolower ((unsigned char) c));
        return result;
    }
}

void ParameterExtractor::declare (double* zone, const char* key, const char* value)
{
    // A null key is ignored; keys other than the four below are dropped, and a repeated key for
    // one zone replaces the earlier text.
    if (key == nullptr)
        return;
    const std::string text = value != nullptr ? value : "";
    if (std::strcmp (key, "unit") == 0)             pendingUnit[zone] = text;
    else if (std::strcmp (key, "themeID") == 0)     pendingThemeID[zone] = text;
    else if (std::strcmp (key, "style") == 0)       pendingStyle[zone] = text;
    else if (std::strcmp (key, "enabledWhen") == 0) pendingEnabledWhen[zone] = text;
}

std::string ParameterExtractor::takePending (std::map<double*, std::string>& pending, double* zone)
{
    // Nothing declared yields empty text; erasing the entry keeps it from reaching a later item
    // that reuses the zone.
    auto it = pending.find (zone);
    if (it == pending.end())
        return {};
    auto value = std::move (it->second);
    pending.erase (it);
    return value;
}

void ParameterExtractor::addControl (const char* kind, const char* label, double* zone, double init, double min, double max, double step)
{
    ControlInfo info;
    info.label = label != nullptr ? label : "";
    info.zone = zone;
    info.init = init;
    info.min = min;
    info.max = max;
    info.step = step;
    info.unit = takePending (pendingUnit, zone);
    info.themeID = takePending (pendingThemeID, zone);
    info.kind = kind;
    info.style = takePending (pendingStyle, zone);
    info.enabledWhen = takePending (pendingEnabledWhen, zone);
    controls.push_back (std::move (info));
}

void ParameterExtractor::addBargraph (const char* kind, const char* label, double* zone, double min, double max)
{
    BargraphInfo info;
    info.label = label != nullptr ? label : "";
    info.zone = zone;
    info.min = min;
    info.max = max;
    info.kind = kind;
    info.unit = takePending (pendingUnit, zone);
    info.themeID = takePending (pendingThemeID, zone);
    // Bargraphs have no style or enabledWhen, but both are taken anyway so they do not stay
    // pending for the zone.
    takePending (pendingStyle, zone);
    takePending (pendingEnabledWhen, zone);
    bargraphs.push_back (std::move (info));
}

std::string ParameterExtractor::instanceSuffix (const std::string& instanceName)
{
    // From the first '#': "lfo#2" gives "#2", and a name without '#' gives "".
    const auto hash = instanceName.find ('#');
    return hash == std::string::npos ? std::string() : instanceName.substr (hash);
}

std::string ParameterExtractor::displayName (const std::string& label)
{
    std::string name = label;
    // rfind at position 0 is a prefix test; "h:Env/Attack" becomes "Env/Attack", then "Attack".
    if (name.rfind ("h:", 0) == 0 || name.rfind ("v:", 0) == 0)
        name.erase (0, 2);
    const auto slash = name.rfind ('/');
    return slash == std::string::npos ? name : name.substr (slash + 1);
}

std::string ParameterExtractor::parameterIDBase (const std::string& label)
{
    // "Gain (dB)" gives "gaindb".
    return lowerWithout (label, " /()");
}

std::string ParameterExtractor::outputIDBase (const std::string& label)
{
    // Brackets are stripped as well: "Level [dB]" gives "leveldb".
    return lowerWithout (label, " /()[]");
}
