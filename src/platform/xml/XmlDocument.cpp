// XML documents on pugixml. pugixml reads no DTD and expands no outside entities, so a document cannot make
// the reader fetch or open anything.
#include "platform/xml/XmlDocument.h"

#include <pugixml.hpp>

#include <vector>

namespace eng {

// Parses text into a pugixml tree and finds elements in it by path. Parse fills the tree and sets
// mLoaded, which SelectFirst checks before it walks the tree. The XmlElement it returns holds only
// a raw pointer into that tree, so an element taken before another Parse, or before the document
// is destroyed or assigned over, must not be used afterwards.
struct XmlDocument::Impl {
    pugi::xml_document doc;
};

namespace {

pugi::xml_node NodeOf(void* inNode) { return pugi::xml_node(static_cast<pugi::xml_node_struct*>(inNode)); }

// Depth first along the path, so the first match is the first in document order.
pugi::xml_node FindOnPath(pugi::xml_node inFrom, const std::vector<std::string_view>& inSteps, size_t inStep)
{
    if (inStep == inSteps.size())
        return inFrom;
    // A child that matches this step but not the later ones does not end the search. For "r/a/b",
    // where the first a has no b, the inner call returns a null node and the loop tries the next
    // a.
    for (pugi::xml_node child = inFrom.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element || std::string_view(child.name()) != inSteps[inStep])
            continue;
        if (pugi::xml_node found = FindOnPath(child, inSteps, inStep + 1))
            return found;
    }
    return {};
}

} // namespace

std::string XmlElement::Name() const { return mNode ? NodeOf(mNode).name() : ""; }

std::optional<std::string> XmlElement::Attribute(std::string_view inName) const
{
    if (!mNode)
        return std::nullopt;
    for (pugi::xml_attribute a = NodeOf(mNode).first_attribute(); a; a = a.next_attribute())
        if (std::string_view(a.name()) == inName)
            return std::string(a.value());
    return std::nullopt;
}

XmlDocument::XmlDocument()
    : mImpl(std::make_unique<Impl>())
{
}
XmlDocument::~XmlDocument() = default;
XmlDocument::XmlDocument(XmlDocument&&) noexcept = default;
XmlDocument& XmlDocument::operator=(XmlDocument&&) noexcept = default;

bool XmlDocument::Parse(std::string_view inText, std::string& outError)
{
    // A moved-from document has lost its Impl; a new one lets it be parsed again.
    if (!mImpl)
        mImpl = std::make_unique<Impl>();
    mLoaded = false;
    const pugi::xml_parse_result result
        = mImpl->doc.load_buffer(inText.data(), inText.size(), pugi::parse_default, pugi::encoding_auto);
    if (!result) {
        // A failed load can leave part of a tree behind, so it is dropped.
        mImpl->doc.reset();
        outError = std::string("not well-formed XML: ") + result.description();
        if (result.status != pugi::status_no_document_element)
            outError += " at byte " + std::to_string(result.offset);
        return false;
    }
    mLoaded = true;
    return true;
}

XmlElement XmlDocument::SelectFirst(std::string_view inPath) const
{
    // Both checks are needed: a move copies mLoaded, so the source may still say true while its
    // mImpl is null.
    if (!mImpl || !mLoaded || inPath.empty())
        return {};
    std::vector<std::string_view> steps;
    for (size_t start = 0;;) {
        const size_t slash = inPath.find('/', start);
        steps.push_back(inPath.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
        if (slash == std::string_view::npos)
            break;
        start = slash + 1;
    }
    // A leading, trailing or doubled slash gives an empty step, and such a path selects nothing.
    for (std::string_view s : steps)
        if (s.empty())
            return {};
    return XmlElement(FindOnPath(mImpl->doc, steps, 0).internal_object());
}

} // namespace eng
