#pragma once

// The local HTTPS server of https-test-server.py, with a certificate authority of its own that
// only the tests' fetcher trusts. Started per test, stopped with it.

#include "support/TempFolder.h"

#include <juce_core/juce_core.h>

#include <thread>

struct LoopbackHttpsServer
{
    LoopbackHttpsServer()
    {
        if (! process.start (juce::StringArray { "python3", VYR_TEST_HTTPS_SERVER, folder.root.getFullPathName() }, 0))
            return;
        // Making two RSA keys takes seconds on a loaded machine: wait for the port as long as the
        // server runs (a minute at most), and give up at once when it has ended.
        const auto portFile = folder.root.getChildFile ("port");
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (60);
        while (! portFile.existsAsFile() && process.isRunning() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for (std::chrono::milliseconds (20));
        port = portFile.loadFileAsString().getIntValue();
    }

    ~LoopbackHttpsServer() { process.kill(); }

    bool isRunning() const { return port > 0; }
    juce::File certificateAuthority() const { return folder.root.getChildFile ("ca.pem"); }
    juce::String url (const juce::String& path) const { return "https://127.0.0.1:" + juce::String (port) + path; }

    TempFolder folder;
    juce::ChildProcess process;
    int port = 0;
};
