#include "processor/PluginDataFolder.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

TEST (PluginDataFolder, MakerNameLosesLegalSuffixes)
{
    const std::pair<const char*, const char*> cases[] = {
        { "Orvane", "Orvane" },
        { "Orvane, Inc.", "Orvane" },
        { "Orvane LLC", "Orvane" },
        { "Orvane Ltd.", "Orvane" },
        { "Orvane, Ltd", "Orvane" },
        { "  Orvane Ltd ", "Orvane" },
        { "Inc. Orvane", "Inc. Orvane" }, // only the suffix forms with a separator go
    };
    for (const auto& [maker, expected] : cases)
        EXPECT_EQ (PluginDataFolder::cleanMakerName (maker), expected) << maker;
}

TEST (PluginDataFolder, ApplicationDataWinsAndDocumentsIsTheFallback)
{
    const juce::TemporaryFile root;
    const auto appData = root.getFile().getChildFile ("AppData");
    const auto documents = root.getFile().getChildFile ("Documents");
    const auto inAppData = appData.getChildFile ("Orvane/Vyr");
    const auto inDocuments = documents.getChildFile ("Orvane/Vyr");

    // Neither exists: the application-data folder, to be created later.
    EXPECT_EQ (PluginDataFolder::resolve (appData, documents, "Orvane, Inc.", "Vyr"), inAppData);

    // Only the Documents folder holds it.
    ASSERT_TRUE (inDocuments.createDirectory());
    EXPECT_EQ (PluginDataFolder::resolve (appData, documents, "Orvane", "Vyr"), inDocuments);

    // Both hold it: application data wins.
    ASSERT_TRUE (inAppData.createDirectory());
    EXPECT_EQ (PluginDataFolder::resolve (appData, documents, "Orvane", "Vyr"), inAppData);

    // No application-data folder at all.
    EXPECT_EQ (PluginDataFolder::resolve ({}, documents, "Orvane", "Vyr"), inDocuments);

    root.getFile().deleteRecursively();
}

TEST (PluginDataFolder, LocatesUnderTheUsersApplicationDataFolder)
{
    // A fresh home, so that neither candidate exists until this test makes it.
    const TempHome home;
    const auto inConfig = home.root.getChildFile (".config/Orvane/Vyr");
    const auto inDocuments = home.root.getChildFile ("Documents/Orvane/Vyr");

    EXPECT_EQ (PluginDataFolder::locate ("Orvane, Inc.", "Vyr"), inConfig);

    ASSERT_TRUE (inDocuments.createDirectory());
    EXPECT_EQ (PluginDataFolder::locate ("Orvane", "Vyr"), inDocuments);

    ASSERT_TRUE (inConfig.createDirectory());
    EXPECT_EQ (PluginDataFolder::locate ("Orvane", "Vyr"), inConfig);
}
