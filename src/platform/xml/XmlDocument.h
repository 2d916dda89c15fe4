// An XML document read from text: parsed once, then elements chosen by a simple path ("tolvek/g7": the first
// element in document order whose names match step by step from the document down) and attributes read by
// name, telling an absent attribute from an empty one. This folder is bg_xml; pugixml stays inside it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

class XmlElement {
public:
    XmlElement() = default;
    explicit operator bool() const { return mNode != nullptr; }
    std::string Name() const;
    // Empty optional when the element has no attribute of that name; an empty string when it has one with no text.
    std::optional<std::string> Attribute(std::string_view inName) const;

private:
    friend class XmlDocument;
    explicit XmlElement(void* inNode)
        : mNode(inNode)
    {
    }
    void* mNode = nullptr; // the parser's node; valid while its document lives
};

class XmlDocument {
public:
    XmlDocument();
    ~XmlDocument();
    XmlDocument(XmlDocument&&) noexcept;
    XmlDocument& operator=(XmlDocument&&) noexcept;

    // Replaces the document with the one in inText. False with outError saying what is wrong and at which byte
    // (the document is then empty: every selection finds nothing).
    bool Parse(std::string_view inText, std::string& outError);
    bool IsLoaded() const { return mLoaded; }

    // The first element on the path (names joined by "/", from the document's top), or an empty element.
    XmlElement SelectFirst(std::string_view inPath) const;

private:
    struct Impl;
    std::unique_ptr<Impl> mImpl;
    bool mLoaded = false;
};

} // namespace eng
