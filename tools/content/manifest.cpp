/*
 * Reads the content manifest. ParseManifest turns one text of entry lines into entries and rejects
 * any line it cannot read with a "Source:line: why" error. LoadManifest splices "include" files in
 * at their place by calling itself on each, then checks that names are unique across the whole
 * result. The text is parsed in segments between includes so that each included file is reported
 * under its own path while the including file keeps its own line numbers.
 */
#include "tools/content/manifest.h"

#include <algorithm>
#include <set>
#include <sstream>
#include <stdexcept>

#include "tools/cli/tool_cli.h"

std::vector<TManifestEntry> ParseManifest(const std::string& Text, const std::string& Source)
{
    std::vector<TManifestEntry> Out;
    // Only catches repeats within this one text; LoadManifest checks again across segments and
    // included files.
    std::set<std::string> Seen;
    std::istringstream In(Text);
    std::string L;
    int Line = 0;
    while (std::getline(In, L)) {
        ++Line;
        // Captures Line by reference, so the message names the line being read when it fails.
        auto Fail = [&](const std::string& Why) {
            throw std::runtime_error(Source + ":" + std::to_string(Line) + ": " + Why);
        };
        std::istringstream W(L);
        TManifestEntry E;
        std::string What;
        // Blank lines, where the first extraction fails, are skipped, as are lines whose first
        // word starts with '#'; a '#' later in a line is no comment and fails below as an
        // unexpected word.
        if (!(W >> E.Name) || E.Name[0] == '#')
            continue;
        if (!(W >> E.Kind >> What))
            Fail("expected NAME KIND FORM");
        if (E.Name.size() > 20 || E.Kind.size() > 4)
            Fail("name or kind too long for the archive");
        if (!Seen.insert(E.Name).second)
            Fail("entry " + E.Name + " listed twice");
        if (What == "picture") {
            std::string Form;
            // Width and height must both be positive; the form word comes last, e.g. "Tile BMP
            // picture 32 32 keyed".
            if (!(W >> E.Width >> E.Height >> Form) || E.Width <= 0 || E.Height <= 0)
                Fail("expected picture WIDTH HEIGHT FORM");
            E.Form = TEntryForm::Picture;
            if (Form == "keyed")
                E.Picture = TPictureForm::Keyed;
            else if (Form == "opaque")
                E.Picture = TPictureForm::Opaque;
            else if (Form == "alpha")
                E.Picture = TPictureForm::Alpha;
            else
                Fail("picture form must be keyed, opaque or alpha");
        } else if (What == "sound") {
            E.Form = TEntryForm::Sound;
        } else if (What == "map") {
            E.Form = TEntryForm::Map;
        } else if (What == "moves") {
            E.Form = TEntryForm::Moves;
        } else if (What == "int32" || What == "bytes") {
            E.Form = What == "int32" ? TEntryForm::Int32 : TEntryForm::Bytes;
            // int32 takes any value; bytes takes a count that may be zero but not negative, so
            // "bytes -1" fails here.
            if (!(W >> E.Value) || (What == "bytes" && E.Value < 0))
                Fail("expected " + What + " VALUE");
        } else {
            Fail("unknown form \"" + What + "\"");
        }
        // Any word left after the form's own fields is an error, e.g. "X K sound 5" fails on "5".
        std::string Extra;
        if (W >> Extra)
            Fail("unexpected \"" + Extra + "\"");
        Out.push_back(E);
    }
    return Out;
}

std::vector<TManifestEntry> LoadManifest(const std::string& Path)
{
    std::istringstream F(ReadToolFile(Path));
    // "include FILE" lines (FILE beside this one) list their entries at that place.
    const std::string Folder = Path.substr(0, Path.find_last_of('/') + 1);
    std::vector<TManifestEntry> Out;
    std::string Segment, L;
    // Parses the lines gathered since the last include, then replaces them with as many bare
    // newlines, so the next parse of Segment starts counting at the right line.
    auto Flush = [&] {
        for (TManifestEntry& E : ParseManifest(Segment, Path))
            Out.push_back(std::move(E));
        // Blank lines keep the line numbers of the rest right.
        Segment.assign(size_t(std::count(Segment.begin(), Segment.end(), '\n')), '\n');
    };
    while (std::getline(F, L)) {
        std::istringstream W(L);
        std::string First, File;
        // Only lines whose first two words are "include FILE" count; a lone "include" stays an
        // ordinary line and fails in ParseManifest as a short entry.
        if (W >> First && First == "include" && W >> File) {
            Flush();
            for (TManifestEntry& E : LoadManifest(Folder + File))
                Out.push_back(std::move(E));
            // The include line itself is kept as a blank line so later line numbers still match
            // the file.
            Segment += "\n";
        } else {
            Segment += L + "\n";
        }
    }
    Flush();
    // Repeats across segments or across included files are only caught here, and the message names
    // this file.
    std::set<std::string> Seen;
    for (const TManifestEntry& E : Out)
        if (!Seen.insert(E.Name).second)
            throw std::runtime_error(Path + ": entry " + E.Name + " listed twice");
    return Out;
}
