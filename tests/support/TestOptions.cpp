#include "TestOptions.h"

#include "foundation/Failure.h"

TestOptions::TestOptions()
{
    m_store = std::make_unique<SettingsStore>(m_xdg.Root() + "/Registry");
    m_options = std::make_unique<MivorelOptions>(*m_store);
    m_options->RegisterAll();
    // A fresh store is reported as created; that is no fault.
    while (TakePendingError())
    {
    }
}

// The options go before the store they were read from.
TestOptions::~TestOptions()
{
    m_options.reset();
    m_store.reset();
}
