#pragma once
// The service import from the USB stick (spare-parts lists, manuals, the
// parameter-set file), offered by the factory's basic-parameter list.
//
// Stands in until the stick's import is built: it only logs the request.
// The name and arguments are the real ones.

// GUI thread; shows its own messages; the caller redraws afterwards.
void LadeDateien();
