/*
 * Records every UI callback in arrival order as a RecordedCall, with null labels, keys and values
 * stored as empty strings. controls() then folds that flat list into one RecordedControl per add
 * call, and protocolViolation() checks the list's shape. Both read only `calls`, so they can run
 * at any time, but they see only what was recorded so far.
 */
#pragma once

// A UI visitor that records every call a unit makes, and a checker for the
// declaration protocol every unit follows: one vertical box, then for each
// control its declares (same zone) immediately followed by its add, then closeBox.

#include "dsp-engine/FaustInterfaces.h"

#include <map>
#include <string>
#include <vector>

// Box and closeBox calls leave the zone null and the numbers zero. Buttons record min 0, max 1 and
// step 1, and bargraphs record no init or step.
struct RecordedCall
{
    std::string op;    // "openVerticalBox", "declare", "addHorizontalSlider", ...
    std::string label; // label of a box or control; key of a declare
    std::string value; // value of a declare
    double* zone = nullptr;
    double init = 0, min = 0, max = 0, step = 0;
};

struct RecordedControl
{
    std::string op, label;
    double* zone = nullptr;
    double init = 0, min = 0, max = 0, step = 0;
    std::vector<std::pair<std::string, std::string>> declares; // in order
    // Scans from the last declare backwards, so a repeated key gives its latest value. Both a
    // missing key and a declared empty value give an empty string.
    std::string meta (const std::string& key) const
    {
        for (auto it = declares.rbegin(); it != declares.rend(); ++it)
            if (it->first == key)
                return it->second;
        return {};
    }
};

class RecordingUI : public UI
{
public:
    std::vector<RecordedCall> calls;

    void openTabBox (const char* l) override { box ("openTabBox", l); }
    void openHorizontalBox (const char* l) override { box ("openHorizontalBox", l); }
    void openVerticalBox (const char* l) override { box ("openVerticalBox", l); }
    void closeBox() override { calls.push_back ({ "closeBox", {}, {}, nullptr }); }
    void addButton (const char* l, double* z) override { add ("addButton", l, z, 0, 0, 1, 1); }
    void addCheckButton (const char* l, double* z) override { add ("addCheckButton", l, z, 0, 0, 1, 1); }
    void addVerticalSlider (const char* l, double* z, double i, double mn, double mx, double s) override { add ("addVerticalSlider", l, z, i, mn, mx, s); }
    void addHorizontalSlider (const char* l, double* z, double i, double mn, double mx, double s) override { add ("addHorizontalSlider", l, z, i, mn, mx, s); }
    void addNumEntry (const char* l, double* z, double i, double mn, double mx, double s) override { add ("addNumEntry", l, z, i, mn, mx, s); }
    void addHorizontalBargraph (const char* l, double* z, double mn, double mx) override { add ("addHorizontalBargraph", l, z, 0, mn, mx, 0); }
    void addVerticalBargraph (const char* l, double* z, double mn, double mx) override { add ("addVerticalBargraph", l, z, 0, mn, mx, 0); }
    void declare (double* z, const char* k, const char* v) override
    {
        calls.push_back ({ "declare", k != nullptr ? k : "", v != nullptr ? v : "", z });
    }

    /** The controls and meters in declaration order, each with the declares that preceded it. */
    std::vector<RecordedControl> controls() const
    {
        std::vector<RecordedControl> result;
        RecordedControl pending;
        // Declares gather in pending until an op starting with "add" arrives. Box calls do not
        // reset it, so declares before a box carry over to the next add, and declares after the
        // last add are dropped.
        for (const auto& c : calls)
        {
            if (c.op == "declare")
                pending.declares.emplace_back (c.label, c.value);
            else if (c.op.rfind ("add", 0) == 0)
            {
                pending.op = c.op;
                pending.label = c.label;
                pending.zone = c.zone;
                pending.init = c.init;
                pending.min = c.min;
                pending.max = c.max;
                pending.step = c.step;
                result.push_back (pending);
                // Reset so the next control starts with no declares of its own.
                pending = {};
            }
        }
        return result;
    }

    /** Empty when the calls follow the declaration protocol, else a description of the first violation. */
    std::string protocolViolation() const
    {
        // An empty recording, or one with a single call, fails here.
        if (calls.size() < 2 || calls.front().op != "openVerticalBox" || calls.back().op != "closeBox")
            return "calls must start with openVerticalBox and end with closeBox";

        double* declaredZone = nullptr;
        // Only the calls between the outer box and its closeBox are checked.
        for (size_t i = 1; i + 1 < calls.size(); ++i)
        {
            const auto& c = calls[i];
            // This is checked before the null zone because box calls record a null zone. Checking
            // it first means they report as nesting instead.
            if (c.op.rfind ("open", 0) == 0 || c.op == "closeBox")
                return "nested box at call " + std::to_string (i) + " (" + c.op + ")";
            if (c.zone == nullptr)
                return "null zone at call " + std::to_string (i) + " (" + c.op + ")";
            if (c.op == "declare")
            {
                // declaredZone holds the zone of the declares since the last add. For example,
                // declare(z1) then declare(z2) fails at the second one.
                if (declaredZone != nullptr && declaredZone != c.zone)
                    return "declare for another zone before the add at call " + std::to_string (i);
                declaredZone = c.zone;
            }
            else
            {
                // An add with no declares before it is accepted.
                if (declaredZone != nullptr && declaredZone != c.zone)
                    return "declares name another zone than the add at call " + std::to_string (i);
                // Cleared so the next control's declares may name a new zone.
                declaredZone = nullptr;
            }
        }
        // Declares for a zone whose add never came.
        if (declaredZone != nullptr)
            return "declares with no add before closeBox";
        return {};
    }

private:
    void box (const char* op, const char* l) { calls.push_back ({ op, l != nullptr ? l : "", {}, nullptr }); }
    void add (const char* op, const char* l, double* z, double i, double mn, double mx, double s)
    {
        calls.push_back ({ op, l != nullptr ? l : "", {}, z, i, mn, mx, s });
    }
};
