/*
 * Collects the Gtk log domain's complaints through a handler set for the object's lifetime.
 */
#include "ToolkitMessages.h"

#include <glib.h>

namespace {

void Keep(const gchar*, GLogLevelFlags, const gchar* message, gpointer messages)
{
    static_cast<std::vector<std::string>*>(messages)->push_back(message ? message : "");
}

} // namespace

// The list is declared before the handler id, so it exists once messages can arrive.
ToolkitMessages::ToolkitMessages()
    : m_handler(g_log_set_handler("Gtk", GLogLevelFlags(G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING), &Keep,
                                  &m_messages))
{
}

ToolkitMessages::~ToolkitMessages()
{
    g_log_remove_handler("Gtk", m_handler);
}
