/*
 * Toggles a shell entry that applies to every file type under the classes root. When the entry's
 * key exists, its Command subkey is deleted first and then the key itself. Otherwise the key is
 * written with caption, icon and command, and the settings file is updated afterwards. Each
 * registry object is closed, or goes out of scope, before the next step.
 */
#include "app/ContextMenu.h"

#include "app/Settings.h"
#include "platform/IniFile.h"
#include "platform/Registry.h"

std::string ContextMenuIcon(const std::string& programFolder)
{
    // No separator is added, so the folder must end in one: "C:\Tools\" gives
    // "C:\Tools\QUARIX.exe" in quotes, followed by ",0".
    return "\"" + programFolder + kProgramFileName + "\",0";
}

std::string ContextMenuCommand(const std::string& programFolder)
{
    // The shell puts the clicked file's path in place of %1; the quotes keep paths with blanks
    // whole.
    return "\"" + programFolder + kProgramFileName + "\" \"%1\"";
}

void ToggleContextMenu(const std::string& programFolder)
{
    const std::string icon = ContextMenuIcon(programFolder);
    const std::string command = ContextMenuCommand(programFolder);
    const std::string key = std::string(kShellKey) + "\\";
    {
        TRegistry registry(KEY_ALL_ACCESS_MASK);
        registry.SetRootKey(HKEY_CLASSES_ROOT_KEY);
        if (registry.KeyExists(key)) {
            // Command goes first so the entry's key no longer has a subkey when its own deletion
            // comes; this branch returns before the settings write.
            const bool commandDeleted = DeleteShellKey(HKEY_CLASSES_ROOT_KEY, std::string(kShellKey) + "\\Command");
            if (commandDeleted && DeleteShellKey(HKEY_CLASSES_ROOT_KEY, kShellKey))
                registry.CloseKey();
            return;
        }
        // "Command" is opened below the entry's key only: were that key not
        // open, the relative path would land at the root of the classes.
        if (registry.OpenKey(key, true)) {
            registry.WriteString("", kShellCaption);
            registry.WriteString("Icon", icon);
            if (registry.OpenKey("Command\\", true))
                registry.WriteString("", command);
        }
    }
    // Reached only on the add path, even when OpenKey failed; the block above has already released
    // the registry.
    TIniFile(SettingsFilePath(programFolder)).WriteBool(kSectionMain, kKeySelect, true);
}

bool DeleteShellKey(uintptr_t rootKey, const std::string& keyPath)
{
    TRegistry registry(KEY_WRITE_MASK);
    registry.SetRootKey(rootKey);
    registry.SetLazyWrite(false);
    // The && stops at a missing key, which gives false without a delete attempt.
    const bool deleted = registry.KeyExists(keyPath) && registry.DeleteKey(keyPath);
    registry.CloseKey();
    return deleted;
}
