// The toolkit's own criticals and warnings (GTK's log domain), kept while an object of this
// class lives instead of going to the error stream, so that a test can tell which of its steps
// made the toolkit complain.
#pragma once

#include <string>
#include <vector>

class ToolkitMessages
{
public:
    ToolkitMessages();
    ~ToolkitMessages();
    ToolkitMessages(const ToolkitMessages&) = delete;
    ToolkitMessages& operator=(const ToolkitMessages&) = delete;

    const std::vector<std::string>& Messages() const { return m_messages; }

private:
    std::vector<std::string> m_messages;
    unsigned m_handler = 0;
};
