// A bare device with a card and a few files, for the storage tests. A test
// may add profile lines in its constructor-time hook before the boot.
#pragma once

#include <gtest/gtest.h>

#include "TestDeviceFolder.h"

#include <fstream>
#include <sstream>
#include <string>

#include "sim/Device.h"

struct StorageFixture : ::testing::Test {
    std::unique_ptr<sim::Device> device = std::make_unique<sim::Device>();
    sim::Profile profile;
    std::string folder;

    // Adds to the profile before the device boots.
    virtual void Adjust(sim::Profile&) {}

    void SetUp() override {
        std::string error;
        ASSERT_TRUE(profile.Load(sim::Device::ProfilesFolder() + "/minimal.profile", &error)) << error;
        Adjust(profile);
        folder = TestDeviceFolder("storage");
        ASSERT_TRUE(device->Boot(profile, folder, true, &error)) << error;
    }

    // Boots a second device on the same folder, as a restart that keeps the storage.
    void Reboot() {
        device.reset();
        device = std::make_unique<sim::Device>();
        std::string error;
        ASSERT_TRUE(device->Boot(profile, folder, false, &error)) << error;
    }

    void Call(const std::function<void()>& fn) { device->Call(fn); }
    ::testing::AssertionResult Logged(const std::string& text) const {
        if (device->journal.Find(text) != std::string::npos) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "no journal line with " << text << " in\n" << device->journal.Text();
    }
    std::string Content(const std::wstring& path) const {
        std::string content;
        sim::storage::ReadWholeFile(*device, path, &content);
        return content;
    }
    void Put(const std::wstring& path, const std::string& content) {
        ASSERT_TRUE(sim::storage::WriteWholeFile(*device, path, content));
    }
    std::string HostText(const std::string& name) const {
        std::ifstream in(folder + "/" + name, std::ios::binary);
        std::stringstream buffer;
        buffer << in.rdbuf();
        return buffer.str();
    }
};
