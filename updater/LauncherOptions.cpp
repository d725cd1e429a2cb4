#include "LauncherOptions.h"

#include "CmdLine.h"
#include "FsPath.h"

LauncherOptions ParseLauncherOptions(const wchar_t* commandLine)
{
    // Read wide: the install folder may lie outside the system code page.
    CmdLineParse(Utf8FromWide(commandLine).c_str());
    LauncherOptions options;
    const std::wstring appPath = WideFromUtf8(CmdLineGetValue("--appPath"));
    options.folder = appPath.empty() ? ExecutableFolderW() : FsFullPath(appPath);
    options.updateUrl = CmdLineGetValue("--updateUrl");
    options.elevatedCopy = CmdLineFindArg(Utf8FromWide(kElevatedCopyMarker).c_str()) != 0;
    return options;
}
