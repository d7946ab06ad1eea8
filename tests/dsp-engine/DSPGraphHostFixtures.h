#pragma once

// Shared pieces of the graph-host tests: a unit factory over the test units and a
// probe unit that records how the host drives it.

#include "dsp-engine/DSPGraphProcessor.h"
#include "support/TestUnits.h"

#include <string>
#include <vector>

/** Scales left by 2 and right by 3 in place, declares a chosen "name", and records
    its initialisation rates and the channel pointers of its last call. */
class ProbeUnit : public dsp
{
public:
    // The declared name is kept so that clone can pass it on and the copy declares the same
    // metadata.
    explicit ProbeUnit (std::string declaredName = {}) : name (std::move (declaredName)) {}

    std::string name;
    // Each init appends its rate, so the size counts initialisations and the last entry is the
    // current rate; getSampleRate reports 0 before the first init.
    std::vector<int> initRates;
    // Null until the first compute, then the buffers of the latest call, which lets a test see
    // which buffers the host handed over.
    double* lastInputs[2] {};
    double* lastOutputs[2] {};

    int getNumInputs() override { return 2; }
    int getNumOutputs() override { return 2; }
    void buildUserInterface (UI*) override {}
    int getSampleRate() override { return initRates.empty() ? 0 : initRates.back(); }
    void init (int sr) override { initRates.push_back (sr); }
    void instanceInit (int) override {}
    void instanceConstants (int) override {}
    void instanceResetUserInterface() override {}
    void instanceClear() override {}
    // Only the name is copied; the clone starts with no recorded rates or pointers.
    dsp* clone() override { return new ProbeUnit (name); }
    void metadata (Meta* m) override
    {
        m->declare ("author", "Test");
        if (! name.empty())
            m->declare ("name", name.c_str());
    }
    void compute (int count, double** in, double** out) override
    {
        // Recorded before the loop, so even a call with count 0 leaves its pointers.
        lastInputs[0] = in[0], lastInputs[1] = in[1];
        lastOutputs[0] = out[0], lastOutputs[1] = out[1];
        for (int i = 0; i < count; ++i)
        {
            // Both inputs are read before either output is written, so the result stays right when
            // the host passes the same buffers as in and out.
            const double l = in[0][i], r = in[1][i];
            out[0][i] = 2.0 * l;
            out[1][i] = 3.0 * r;
        }
    }
};

/** Writes a constant (kind Constant) or adds one (kind Offset) on both channels. */
class ConstantUnit : public dsp
{
public:
    enum Kind { Constant, Offset };
    ConstantUnit (Kind k, double v) : kind (k), value (v) {}

    int getNumInputs() override { return 2; }
    int getNumOutputs() override { return 2; }
    void buildUserInterface (UI*) override {}
    int getSampleRate() override { return rate; }
    // init and both instance calls all set the rate, so any of them is enough for getSampleRate to
    // report it.
    void init (int sr) override { rate = sr; }
    void instanceInit (int sr) override { rate = sr; }
    void instanceConstants (int sr) override { rate = sr; }
    void instanceResetUserInterface() override {}
    void instanceClear() override {}
    dsp* clone() override { return new ConstantUnit (kind, value); }
    void metadata (Meta*) override {}
    // Constant ignores the input; Offset adds to it, e.g. Add5 on an input of 0.25 gives 5.25 on
    // both channels.
    void compute (int count, double** in, double** out) override
    {
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < count; ++i)
                out[c][i] = kind == Constant ? value : in[c][i] + value;
    }

private:
    Kind kind;
    double value;
    int rate = 0;
};

/** Registry of the tests: "Gain" (TestGainUnit), "DelayN" (TestDelayUnit of N samples),
    "Probe" (ProbeUnit), "ConstN" (writes N), "AddN" (adds N). Every requested name is recorded. */
inline DSPGraphProcessor::UnitFactory testUnitFactory (std::vector<std::string>* requested = nullptr)
{
    return [requested] (const std::string& name) -> std::unique_ptr<dsp>
    {
        // The name is recorded before matching, so names that produce no unit are listed too.
        if (requested != nullptr)
            requested->push_back (name);
        if (name == "Gain")
            return std::make_unique<TestGainUnit>();
        if (name == "Probe")
            return std::make_unique<ProbeUnit>();
        // Each prefix is tried in turn; "Delay7" matches "Delay" at position 0, is longer than the
        // prefix and has only digits from index 5, so n is 7 and a TestDelayUnit(7) is made.
        for (const std::string prefix : { "Delay", "Const", "Add" })
        {
            const auto digits = prefix.size();
            // Skips a name without this prefix, the bare prefix such as "Add", and any non-digit
            // after it such as "Delay7x".
            if (name.rfind (prefix, 0) != 0 || name.size() == digits || name.find_first_not_of ("0123456789", digits) != std::string::npos)
                continue;
            const int n = std::stoi (name.substr (digits));
            if (prefix == "Delay")
                return std::make_unique<TestDelayUnit> (n);
            return std::make_unique<ConstantUnit> (prefix == "Const" ? ConstantUnit::Constant : ConstantUnit::Offset, (double) n);
        }
        // Any other name yields nullptr, including "Gain2" or "Probe1", since "Gain" and "Probe"
        // match only exactly.
        return nullptr;
    };
}

inline std::unique_ptr<DSPGraph::Node> leaf (const std::string& instanceName)
{
    // The unit comes from registryNameOf of the instance name; in these tests "Gain#pre" still
    // yields a TestGainUnit, kept apart from "Gain" in the DSP map by its instance name.
    return DSPGraph::makeNode (DSPGraph::NodeType::DSP, DSPGraph::registryNameOf (instanceName), instanceName);
}

inline std::unique_ptr<DSPGraph::Node> serial (std::vector<std::unique_ptr<DSPGraph::Node>> children, const std::string& name = "root")
{
    auto node = DSPGraph::makeNode (DSPGraph::NodeType::Serial, name);
    node->children = std::move (children);
    return node;
}

// A fold expression moves each argument in order, since an initializer list cannot hold move-only
// unique_ptrs.
template <typename... Nodes>
std::vector<std::unique_ptr<DSPGraph::Node>> nodes (Nodes... children)
{
    std::vector<std::unique_ptr<DSPGraph::Node>> list;
    (list.push_back (std::move (children)), ...);
    return list;
}

// Any part may be nullptr; the tests pass nullptr for unused pre or post graphs.
inline DSPGraphProcessor::GraphLayout layoutOf (std::unique_ptr<DSPGraph::Node> pre,
                                                std::unique_ptr<DSPGraph::Node> main,
                                                std::unique_ptr<DSPGraph::Node> post)
{
    DSPGraphProcessor::GraphLayout layout;
    layout.pre = std::move (pre);
    layout.main = std::move (main);
    layout.post = std::move (post);
    return layout;
}

template <typename Unit>
Unit& unitOf (DSPGraphProcessor& host, const std::string& instanceName)
{
    // map::at throws for an unknown name and a dynamic_cast to a reference throws on a wrong type,
    // so a wrong lookup fails loudly instead of yielding null.
    return dynamic_cast<Unit&> (*host.getDSPMap().at (instanceName));
}

inline std::unique_ptr<DSPGraph::Node> switchOf (DSPGraph::NodeType type, const std::string& name,
                                                 std::vector<std::unique_ptr<DSPGraph::Node>> children)
{
    auto node = DSPGraph::makeNode (type, name);
    node->children = std::move (children);
    return node;
}

// The cell count is stored as given, zero or negative included.
inline std::unique_ptr<DSPGraph::Node> slotOf (const std::string& name, int cellCount, std::vector<std::string> candidates)
{
    auto node = DSPGraph::makeNode (DSPGraph::NodeType::Slot, name);
    node->slotCellCount = cellCount;
    node->slotCandidates = std::move (candidates);
    return node;
}

/** Runs the MAIN graph over consecutive blocks of a constant input and returns the joined left output. */
inline std::vector<double> runMainBlocks (DSPGraphProcessor& host, double input, const std::vector<int>& blockSizes,
                                          std::vector<double>* rightOut = nullptr)
{
    std::vector<double> joined;
    for (int size : blockSizes)
    {
        // Fresh buffers each block hold only the constant input, so a block never sees the
        // previous block's output; processMain writes its result into them.
        std::vector<double> left ((size_t) size, input), right ((size_t) size, input);
        host.processMain (left.data(), right.data(), size, 2);
        // Left outputs are joined in block order, so blocks { 64, 64 } give 128 values.
        joined.insert (joined.end(), left.begin(), left.end());
        if (rightOut != nullptr)
            rightOut->insert (rightOut->end(), right.begin(), right.end());
    }
    return joined;
}
