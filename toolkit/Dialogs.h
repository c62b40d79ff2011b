// The file-open dialog and the clipboard.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace tk {

struct TOpenDialogDesign {
    // "Name|*.a;*.b|Other|*.c"; the first entry is selected.
    std::string filter{};
    bool readOnlyChecked = false; // the read-only check box is set on opening
    bool fileMustExist = false;
    bool resizable = false;
    bool detailView = false; // the file list starts in detail view where the system allows
};

class TOpenDialog {
public:
    explicit TOpenDialog(TOpenDialogDesign design) : design_(std::move(design)) {}
    // Shows the dialog, owned by the active form. True when the user chose a
    // file (FileName() then holds it), false when cancelled.
    bool Execute();
    const std::string& FileName() const { return fileName_; }
    void SetFileName(std::string fileName) { fileName_ = std::move(fileName); }

private:
    TOpenDialogDesign design_;
    std::string fileName_;
};

// The clipboard's Unicode text, opened for the main form, which owns what it
// sets. Setting replaces the clipboard's content; reading gives "" when it
// holds no text. A clipboard that stays busy changes nothing; memory that
// cannot be had for the text raises EOSError.
void SetClipboardText(const std::string& text);
std::string ClipboardText();

} // namespace tk
