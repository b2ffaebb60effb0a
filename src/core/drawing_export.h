// Writes a Memo PLUS drawing as a grayscale JPEG file through libjpeg.
#pragma once

#include <string>

#include "core/monochrome_bitmap.h"

namespace scrivlet {

// The JPEG bytes of a drawing: 160 x 140, one 8-bit gray component, baseline, quality 70,
// JFIF marker, libjpeg's defaults for everything else.
std::string EncodeDrawingJpeg(const MonochromeBitmap& drawing);

// Writes the drawing to `path`, replacing a file of that name atomically. Raises
// "Cannot create file <path>" when the file can't be written.
void ExportDrawing(const MonochromeBitmap& drawing, const std::string& path);

}  // namespace scrivlet
