// Fuzz target of the XML reader and the translation-memory reader on top of it: any bytes
// are read as a file, every element walked with its attributes asked for as a caller would,
// then read as a TMX file. Nothing may crash, hang or leak. Built as a libFuzzer target under
// clang; under any compiler the saved corpus runs through the same function as an ordinary
// test.
#include "FuzzTargets.h"

#include "foundation/Failure.h"
#include "foundation/NarrowString.h"
#include "foundation/TmxReader.h"
#include "foundation/XmlReader.h"

#include <stdio.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

// The reader reads files only: each input goes to one scratch file of this process.
const std::string& ScratchFile()
{
    static const std::string path = (std::filesystem::temp_directory_path() /
                                     ("mivorel-fuzz-xml-" + std::to_string(getpid()) + ".xml"))
                                        .string();
    return path;
}

void Walk(XMLReader& reader, const char* enclosing, int depth)
{
    while (reader.NextElement(enclosing)) {
        const NarrowString name = reader.GetTagName();
        reader.GetAttribute("name");
        reader.GetBoolAttribute("on", false);
        reader.GetIntAttribute("size", 0);
        reader.GetDoubleAttribute("komi", 0.0);
        reader.GetColorAttribute("color", 0);
        // The reader bounds the nesting itself; the walk goes one level past that bound.
        if (depth <= XMLReader::MaxDepth)
            Walk(reader, name.Data(), depth + 1);
        reader.GetText();
    }
}

} // namespace

int FuzzXmlReader(const uint8_t* data, size_t size)
{
    const std::string& path = ScratchFile();
    FILE* file = fopen(path.c_str(), "wb");
    if (!file)
        return 0;
    fwrite(data, 1, size, file);
    fclose(file);
    const WideString widePath(NarrowString(path.c_str()), 65001);
    {
        XMLReader reader(widePath);
        Walk(reader, "", 0);
    }
    size_t units = 0;
    ReadTmxUnits(widePath, [&units](const TmxUnit& unit) { units += unit.texts.size(); });
    while (TakePendingError()) {
    }
    unlink(path.c_str());
    return 0;
}

#ifdef MIVOREL_LIBFUZZER
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return FuzzXmlReader(data, size);
}
#endif
