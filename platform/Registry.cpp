/*
 * Changing the root closes the open key, so later paths resolve below the new root.
 */
#include "platform/Registry.h"

void TRegistry::SetRootKey(uintptr_t rootKey)
{
    CloseKey();
    rootKey_ = rootKey;
}
