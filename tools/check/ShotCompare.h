#pragma once
// Comparing two screenshots of one scene, drawn by different renderers (or before and after a
// change to one): how many pixels agree within a tolerance, how far the rest are off, and how
// much of each picture is black, so a renderer that draws nothing is caught even when the
// reference is dark too.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace check {

/// An opaque picture, three bytes (r, g, b) a pixel, rows from the top.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
};

/// Reads a PNG; nullopt, with the reason in `error`, when it cannot. Translucent pixels are
/// taken as composed over black.
std::optional<Picture> readPicture(const std::string& path, std::string* error = nullptr);
/// Writes a PNG; false when the file cannot be written.
bool writePicture(const Picture& picture, const std::string& path);

// Renderers place the edges of scaled, turned and moving pictures a fraction of a pixel apart,
// so a pixel also agrees when its match lies within `radius` pixels, both ways: a picture part
// missing from either side still shows. Pixels that agree in place are counted apart, so a
// whole picture shifted by a pixel is caught too. Edges that differ are thin lines spread over
// the picture; a part missing or drawn wrong is a patch, which the worst square shows even when
// it is too small to move the shares of the whole picture.
struct CompareLimits {
    int tolerance = 8;          // levels a channel may differ and still agree
    int radius = 1;             // pixels a match may lie away
    double within = 0.99;       // share of pixels that must agree within the radius
    double inPlace = 0.95;      // share of pixels that must agree where they stand
    int tile = 32;              // side of the squares the picture is cut into
    double tileWithin = 0.6;    // share of pixels that must agree within the radius in every square
    int darkLevel = 16;       // a pixel with no channel above this is black
    double mostlyDark = 0.5;  // a picture with more black than this is mostly black
};

struct Comparison {
    bool sameSize = false;
    double within = 0;         // share of pixels that agree within the radius
    double inPlace = 0;        // share of pixels that agree where they stand
    double worstTile = 0;      // the least share of pixels that agree within the radius in one square
    int worstTileX = 0, worstTileY = 0;  // that square's top-left pixel
    double meanDifference = 0; // mean over pixels of the largest channel difference
    int maxDifference = 0;
    double darkReference = 0;  // share of black pixels in each picture
    double darkCandidate = 0;
};

/// Compares candidate with reference; `diff`, when given, receives the candidate faded to grey
/// with every pixel that does not agree within the radius in magenta (empty when the sizes differ).
Comparison compare(const Picture& reference, const Picture& candidate, const CompareLimits& limits,
                   Picture* diff = nullptr);

/// Empty when the comparison is within the limits, else what is wrong ("only 93.10% of pixels
/// within 8 levels", "the candidate is mostly black", ...).
std::string verdict(const Comparison& c, const CompareLimits& limits);

/// One line of figures: "near 99.95%  in place 99.10%  worst square 81.20% at 480,224  mean 0.31
/// max 64  black 0.00% / 0.00%".
std::string describe(const Comparison& c);

}  // namespace check
