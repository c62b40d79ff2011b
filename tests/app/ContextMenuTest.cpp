/*
 * Checks the shell context-menu entry that ToggleContextMenu writes under HKEY_CLASSES_ROOT: its
 * caption, icon and command values, the Select flag it stores in the settings file, and its
 * removal on the next toggle. Registry values are read back through small TRegistry helpers. The
 * fixture points LOCALAPPDATA at a temporary folder, so the settings file is written there.
 */
#include "TestEnvironment.h"
#include "app/ContextMenu.h"
#include "app/Settings.h"
#include "platform/AsciiText.h"
#include "platform/IniFile.h"
#include "platform/Registry.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

namespace {

// Returns "<no key>" when the key cannot be opened, so a missing key is told apart from an empty
// value; the empty name reads the key's default value.
std::string ValueOf(const std::string& key, const std::string& name)
{
    TRegistry registry(KEY_ALL_ACCESS_MASK);
    registry.SetRootKey(HKEY_CLASSES_ROOT_KEY);
    if (!registry.OpenKey(key, false))
        return "<no key>";
    return registry.ReadString(name);
}

bool KeyThere(const std::string& key)
{
    TRegistry registry(KEY_ALL_ACCESS_MASK);
    registry.SetRootKey(HKEY_CLASSES_ROOT_KEY);
    return registry.KeyExists(key);
}

// Leaves the registry as the test found it: without the entry. The program
// folder is a temporary one, so that nothing lands beside the test itself.
class ContextMenuTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(KeyThere(kShellKey)) << "the entry exists before the test"; }
    // Command goes first, because a key that still has a subkey is not deleted, as the last test
    // shows.
    void TearDown() override
    {
        DeleteShellKey(HKEY_CLASSES_ROOT_KEY, std::string(kShellKey) + "\\Command");
        DeleteShellKey(HKEY_CLASSES_ROOT_KEY, kShellKey);
    }

    TempFolder program_;
    // Declared after program_, which it reads, since members initialize in declaration order.
    const std::string programFolder_ = PathToUtf8(program_.Path()) + PathDelim;
    TempFolder local_;
    // SettingsFilePath builds quarix\quarix.ini under LOCALAPPDATA, so this points it into local_.
    ScopedEnvironment localAppData_{"LOCALAPPDATA", PathToUtf8(local_.Path())};
};

TEST(ContextMenuValuesTest, NameTheProgramBesideTheRunningFile)
{
    EXPECT_EQ(ContextMenuCommand("C:\\Tools\\"), "\"C:\\Tools\\QUARIX.exe\" \"%1\"");
    EXPECT_EQ(ContextMenuIcon("C:\\Tools\\"), "\"C:\\Tools\\QUARIX.exe\",0");
}

TEST_F(ContextMenuTest, AddThenRemove)
{
    const std::string settings = SettingsFilePath(programFolder_);
    ASSERT_EQ(settings, PathToUtf8(local_.Path()) + PathDelim + "quarix" + PathDelim + "quarix.ini");

    ToggleContextMenu(programFolder_);
    EXPECT_EQ(ValueOf(kShellKey, ""), "Open with quarix");
    EXPECT_EQ(ValueOf(kShellKey, "Icon"), "\"" + programFolder_ + "QUARIX.exe\",0");
    EXPECT_EQ(ValueOf(std::string(kShellKey) + "\\Command", ""), "\"" + programFolder_ + "QUARIX.exe\" \"%1\"");
    // The second read uses lowercase names and still finds the value, so section and key lookups
    // ignore case.
    EXPECT_TRUE(TIniFile(settings).ReadBool("MAIN", "Select", false));
    EXPECT_EQ(TIniFile(settings).ReadString("main", "select", ""), "1");

    ToggleContextMenu(programFolder_);
    EXPECT_FALSE(KeyThere(kShellKey));
    EXPECT_FALSE(KeyThere(std::string(kShellKey) + "\\Command"));
    EXPECT_EQ(TIniFile(settings).ReadString("MAIN", "Select", ""), "1");
}

TEST_F(ContextMenuTest, AnEntryWithoutItsCommandIsNeverRemoved)
{
    ToggleContextMenu(programFolder_);
    ASSERT_TRUE(DeleteShellKey(HKEY_CLASSES_ROOT_KEY, std::string(kShellKey) + "\\Command"));
    ToggleContextMenu(programFolder_);
    ToggleContextMenu(programFolder_);
    // Once the Command subkey is gone, the shell key survives both later toggles with its caption.
    EXPECT_TRUE(KeyThere(kShellKey));
    EXPECT_EQ(ValueOf(kShellKey, ""), "Open with quarix");
}

TEST_F(ContextMenuTest, DeleteShellKeyTellsWhetherItDeleted)
{
    // False for an absent key and for one that still has a subkey; true once the keys go child
    // first.
    EXPECT_FALSE(DeleteShellKey(HKEY_CLASSES_ROOT_KEY, kShellKey));
    ToggleContextMenu(programFolder_);
    // A key with a subkey stays.
    EXPECT_FALSE(DeleteShellKey(HKEY_CLASSES_ROOT_KEY, kShellKey));
    EXPECT_TRUE(DeleteShellKey(HKEY_CLASSES_ROOT_KEY, std::string(kShellKey) + "\\Command"));
    EXPECT_TRUE(DeleteShellKey(HKEY_CLASSES_ROOT_KEY, kShellKey));
    EXPECT_FALSE(KeyThere(kShellKey));
}

} // namespace
