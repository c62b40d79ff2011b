/*
 * Gives the exception base an out-of-line destructor and sets UTF-8 code pages during static
 * initialisation.
 */
#include "hash/core/HkHashKitTypes.h"

#include "platform/Unicode.h"

EHashKitException::~EHashKitException() = default;

void InitUtf8CodePages()
{
    SetDefaultSystemCodePage(CP_UTF8_CODEPAGE);
    SetFileSystemCodePage(CP_UTF8_CODEPAGE);
}

namespace {
const bool utf8CodePagesSet = (InitUtf8CodePages(), true);
}
