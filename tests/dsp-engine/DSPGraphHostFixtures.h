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
    explicit ProbeUnit (std::string declaredName = {}) : name (std::move (declaredName)) {}

    std::string name;
    std::vector<int> initRates;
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
    dsp* clone() override { return new ProbeUnit (name); }
    void metadata (Meta* m) override
    {
        m->declare ("author", "Test");
        if (! name.empty())
            m->declare ("name", name.c_str());
    }
    void compute (int count, double** in, double** out) override
    {
        lastInputs[0] = in[0], lastInputs[1] = in[1];
        lastOutputs[0] = out[0], lastOutputs[1] = out[1];
        for (int i = 0; i < count; ++i)
        {
            const double l = in[0][i], r = in[1][i];
            out[0][i] = 2.0 * l;
            out[1][i] = 3.0 * r;
        }
    }
};

/** Registry of the tests: "Gain" (TestGainUnit), "DelayN" (TestDelayUnit of N samples),
    "Probe" (ProbeUnit). Every requested name is recorded. */
inline DSPGraphProcessor::UnitFactory testUnitFactory (std::vector<std::string>* requested = nullptr)
{
    return [requested] (const std::string& name) -> std::unique_ptr<dsp>
    {
        if (requested != nullptr)
            requested->push_back (name);
        if (name == "Gain")
            return std::make_unique<TestGainUnit>();
        if (name == "Probe")
            return std::make_unique<ProbeUnit>();
        if (name.rfind ("Delay", 0) == 0 && name.size() > 5 && name.find_first_not_of ("0123456789", 5) == std::string::npos)
            return std::make_unique<TestDelayUnit> (std::stoi (name.substr (5)));
        return nullptr;
    };
}

inline std::unique_ptr<DSPGraph::Node> leaf (const std::string& instanceName)
{
    return DSPGraph::makeNode (DSPGraph::NodeType::DSP, DSPGraph::registryNameOf (instanceName), instanceName);
}

inline std::unique_ptr<DSPGraph::Node> serial (std::vector<std::unique_ptr<DSPGraph::Node>> children, const std::string& name = "root")
{
    auto node = DSPGraph::makeNode (DSPGraph::NodeType::Serial, name);
    node->children = std::move (children);
    return node;
}

template <typename... Nodes>
std::vector<std::unique_ptr<DSPGraph::Node>> nodes (Nodes... children)
{
    std::vector<std::unique_ptr<DSPGraph::Node>> list;
    (list.push_back (std::move (children)), ...);
    return list;
}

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
    return dynamic_cast<Unit&> (*host.getDSPMap().at (instanceName));
}
