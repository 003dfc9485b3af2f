// A function looked up by name in a shared library that the system may lack, so that code
// can use it when present and do without it otherwise.
#pragma once

class DllFunction
{
public:
    // Loads the library and looks the function up; Address() is null when either fails.
    DllFunction(const char* libraryName, const char* functionName);
    // Frees the library when it was loaded.
    ~DllFunction();
    DllFunction(const DllFunction&) = delete;
    DllFunction& operator=(const DllFunction&) = delete;

    void* Address() const { return m_address; }
    bool IsLoaded() const { return m_module != nullptr; }
    // The address as a function pointer type; null when the lookup failed.
    template <typename Function>
    Function As() const
    {
        return reinterpret_cast<Function>(m_address);
    }

private:
    void* m_module;
    void* m_address;
};

// True when the library loads and, when functionName is not null, exports that function.
// The library is freed again at once.
bool HasDllFunction(const char* libraryName, const char* functionName);
