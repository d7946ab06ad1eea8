// The background's text art: the panel's frame drawn in box-drawing characters on a grid of
// 28 lines of 119 monospaced cells, with the names of the groups and controls in the accent
// colour ({a}...{/}) and the nameplate on the accent block in the background colour ({b}).
// The default theme places every control on this grid (cell x = 20 + column x the face's
// advance, line y = 73 + row x 13 on the canvas), so the names sit on their sliders' lines.

#include "Artwork.h"

#include <array>

namespace
{
    constexpr int rows = 28, columns = 119;

    class Grid
    {
    public:
        Grid()
        {
            for (auto& row : cells)
                row.fill (' ');
        }

        void vertical (int column, int fromRow, int toRow)
        {
            for (int r = fromRow; r <= toRow; ++r)
            {
                if (r > fromRow) links[(size_t) r][(size_t) column] |= up;
                if (r < toRow)   links[(size_t) r][(size_t) column] |= down;
            }
        }

        void horizontal (int row, int fromColumn, int toColumn)
        {
            for (int c = fromColumn; c <= toColumn; ++c)
            {
                if (c > fromColumn) links[(size_t) row][(size_t) c] |= left;
                if (c < toColumn)   links[(size_t) row][(size_t) c] |= right;
            }
        }

        void fill (int fromRow, int toRow, int fromColumn, int toColumn, juce::juce_wchar character)
        {
            for (int r = fromRow; r <= toRow; ++r)
                for (int c = fromColumn; c <= toColumn; ++c)
                    cells[(size_t) r][(size_t) c] = character;
        }

        // Text over whatever is there; tag 'a' or 'b' colours it, 0 leaves it in the body colour.
        void text (int row, int column, const juce::String& words, char tag = 0)
        {
            for (int i = 0; i < words.length(); ++i)
            {
                cells[(size_t) row][(size_t) (column + i)] = words[i];
                written[(size_t) row][(size_t) (column + i)] = true;
            }
            if (tag != 0)
                tags[(size_t) row].push_back ({ column, column + words.length(), tag });
        }

        // A title set into a line: a blank, the title, a blank.
        void title (int row, int column, const juce::String& words)
        {
            text (row, column, " ");
            text (row, column + 1, words, 'a');
            text (row, column + 1 + words.length(), " ");
        }

        juce::String render() const
        {
            juce::StringArray lines;
            for (size_t r = 0; r < (size_t) rows; ++r)
            {
                juce::String line;
                for (size_t c = 0; c < (size_t) columns; ++c)
                {
                    for (const auto& t : tags[r])
                    {
                        if (t.end == (int) c) line << "{/}";
                        if (t.start == (int) c) line << "{" << juce::String::charToString ((juce::juce_wchar) t.tag) << "}";
                    }
                    const bool isText = written[r][c] || links[r][c] == 0;
                    line << juce::String::charToString (isText ? cells[r][c] : boxCharacter (links[r][c]));
                }
                for (const auto& t : tags[r])
                    if (t.end == columns)
                        line << "{/}";
                lines.add (line);
            }
            return lines.joinIntoString ("\r\n");
        }

    private:
        enum : int { up = 1, down = 2, left = 4, right = 8 };

        static juce::juce_wchar boxCharacter (int l)
        {
            switch (l)
            {
                case left | right:               return 0x2500; // ─
                case up | down:                  return 0x2502; // │
                case down | right:               return 0x250C; // ┌
                case down | left:                return 0x2510; // ┐
                case up | right:                 return 0x2514; // └
                case up | left:                  return 0x2518; // ┘
                case up | down | right:          return 0x251C; // ├
                case up | down | left:           return 0x2524; // ┤
                case left | right | down:        return 0x252C; // ┬
                case left | right | up:          return 0x2534; // ┴
                case up | down | left | right:   return 0x253C; // ┼
                case left: case right:           return 0x2500;
                case up: case down:              return 0x2502;
                default:                         return ' ';
            }
        }

        struct Tag { int start, end; char tag; };

        std::array<std::array<juce::juce_wchar, columns>, rows> cells {};
        std::array<std::array<int, columns>, rows> links {};
        std::array<std::array<bool, columns>, rows> written {};
        std::array<std::vector<Tag>, rows> tags;
    };
}

namespace Artwork
{
    juce::String makeTextArt()
    {
        Grid grid;

        // The frame: four modules side by side (left controls, middle controls, displays,
        // meters), joined by shared borders.
        const int borders[] = { 0, 42, 84, 110, 118 };
        for (int c : borders)
            grid.vertical (c, 0, rows - 1);
        grid.horizontal (0, 0, columns - 1);
        grid.horizontal (rows - 1, 0, columns - 1);

        // Left module: the transport window (accent block and turning reels), then the input
        // and tape tone groups.
        grid.horizontal (7, 0, 42);
        grid.title (7, 2, "INPUT");
        grid.text (9, 2, "Calibration", 'a');
        grid.text (11, 2, "Sensitivity", 'a');
        grid.horizontal (13, 0, 42);
        grid.title (13, 2, "TAPE TONE");
        grid.text (15, 2, "Character", 'a');
        grid.text (17, 2, "Saturation", 'a');
        grid.text (19, 2, "Compression", 'a');
        grid.text (21, 2, "Intensity", 'a');

        // The nameplate on the accent block.
        grid.text (2, 2, "VYR-1", 'b');
        grid.text (3, 2, "MASTER RECORDER", 'b');
        grid.text (5, 2, "15 IPS    NAB EQ", 'b');

        // Middle module: degradation, output, and the tape's bandwidth.
        grid.title (0, 44, "DEGRADATION");
        grid.text (3, 44, "Wow", 'a');
        grid.text (5, 44, "Flutter", 'a');
        grid.text (7, 44, "Age", 'a');
        grid.text (9, 44, "Chew", 'a');
        grid.text (11, 44, "Noise", 'a');
        grid.horizontal (13, 42, 84);
        grid.title (13, 44, "OUTPUT");
        grid.text (15, 44, "Width", 'a');
        grid.text (17, 44, "Makeup", 'a');
        grid.horizontal (19, 42, 84);
        grid.title (19, 44, "BANDWIDTH");

        // A grille across the bottom of both control modules.
        grid.fill (24, 26, 2, 40, 0x2591);  // ░
        grid.fill (24, 26, 44, 82, 0x2591);

        // Displays: spectrum, modulation history, modulation scope.
        grid.title (0, 86, "SPECTRUM");
        grid.horizontal (9, 84, 110);
        grid.title (9, 86, "MOD HISTORY");
        grid.horizontal (14, 84, 110);
        grid.title (14, 86, "MOD XY");

        // Meters: input level left and right, gain reduction, then the two modulation meters.
        grid.text (1, 112, "L R GR");
        grid.horizontal (22, 110, 118);
        grid.text (23, 112, "MOD");

        return grid.render();
    }
}
