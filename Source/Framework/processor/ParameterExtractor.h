#pragma once

#include "dsp-engine/FaustInterfaces.h"

#include <map>
#include <string>
#include <vector>

/** One input control a unit declared. */
struct ControlInfo
{
    std::string label; // verbatim, may carry "h:"/"v:" and a '/' path
    double* zone = nullptr;
    double init = 0, min = 0, max = 0, step = 0;
    std::string unit;
    std::string themeID;
    std::string kind; // "button", "checkbox", "hslider", "vslider", "nentry"
    std::string style;
    std::string enabledWhen;
};

/** One meter output a unit declared. */
struct BargraphInfo
{
    std::string label;
    double* zone = nullptr;
    double min = 0, max = 0;
    std::string kind; // "hbargraph", "vbargraph"
    std::string unit;
    std::string themeID;
};

/** Collects the controls and bargraphs of one unit, each with the metadata declared for its
    zone before it was added. Box structure is ignored: groups travel inside the labels. */
class ParameterExtractor : public UI
{
public:
    std::vector<ControlInfo> controls;
    std::vector<BargraphInfo> bargraphs;

    void openTabBox (const char*) override {}
    void openHorizontalBox (const char*) override {}
    void openVerticalBox (const char*) override {}
    void closeBox() override {}

    void addButton (const char* label, double* zone) override { addControl ("button", label, zone, 0, 0, 1, 1); }
    void addCheckButton (const char* label, double* zone) override { addControl ("checkbox", label, zone, 0, 0, 1, 1); }
    void addVerticalSlider (const char* label, double* zone, double init, double min, double max, double step) override { addControl ("vslider", label, zone, init, min, max, step); }
    void addHorizontalSlider (const char* label, double* zone, double init, double min, double max, double step) override { addControl ("hslider", label, zone, init, min, max, step); }
    void addNumEntry (const char* label, double* zone, double init, double min, double max, double step) override { addControl ("nentry", label, zone, init, min, max, step); }
    void addHorizontalBargraph (const char* label, double* zone, double min, double max) override { addBargraph ("hbargraph", label, zone, min, max); }
    void addVerticalBargraph (const char* label, double* zone, double min, double max) override { addBargraph ("vbargraph", label, zone, min, max); }

    void declare (double* zone, const char* key, const char* value) override;

    /** The suffix of an instance name from its first '#' on ("#1"), or empty. */
    static std::string instanceSuffix (const std::string& instanceName);
    /** The label without a leading "h:"/"v:" and without everything up to its last '/'. */
    static std::string displayName (const std::string& label);
    /** The label lower-cased without ' ', '/', '(' and ')'; the group prefix stays. */
    static std::string parameterIDBase (const std::string& label);
    /** The label lower-cased without ' ', '/', '(', ')', '[' and ']'. */
    static std::string outputIDBase (const std::string& label);

private:
    void addControl (const char* kind, const char* label, double* zone, double init, double min, double max, double step);
    void addBargraph (const char* kind, const char* label, double* zone, double min, double max);
    std::string takePending (std::map<double*, std::string>& pending, double* zone);

    std::map<double*, std::string> pendingUnit, pendingThemeID, pendingStyle, pendingEnabledWhen;
};
