/* Sanitizer builds only. A library unloaded before the leak check at exit (the GL driver is, when its display
   closes) leaves stacks that name no library, so its leaks could be neither read nor suppressed. Here nothing is
   unloaded: a library stays until the process ends. */
#include <dlfcn.h>

int dlclose(void* inHandle)
{
    (void)inHandle;
    return 0;
}
