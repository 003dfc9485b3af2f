// Functions of shared libraries looked up at run time through the dynamic loader.
#include "foundation/DllFunction.h"

#include <dlfcn.h>

DllFunction::DllFunction(const char* libraryName, const char* functionName)
    : m_module(libraryName ? dlopen(libraryName, RTLD_NOW | RTLD_LOCAL) : nullptr),
      m_address(m_module && functionName ? dlsym(m_module, functionName) : nullptr)
{
}

DllFunction::~DllFunction()
{
    if (m_module)
        dlclose(m_module);
}

bool HasDllFunction(const char* libraryName, const char* functionName)
{
    DllFunction function(libraryName, functionName);
    return function.IsLoaded() && (!functionName || function.Address() != nullptr);
}
