<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en">
<context>
    <name>CommandLine</name>
    <message>
        <source>The solar system as a moving picture, for the classroom.</source>
        <translation>课堂上演示太阳系行星运动的程序。</translation>
    </message>
    <message>
        <source>Projector mode: buttons and texts as large as the screen&apos;s width allows.</source>
        <translation>投影仪大字模式：按钮和文字按屏幕宽度尽量放大。</translation>
    </message>
    <message>
        <source>Try &apos;%1 --help&apos; for more information.</source>
        <translation>运行“%1 --help”可以查看用法。</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <comment>the --version line: name, version</comment>
        <translation>%1 版本 %2</translation>
    </message>
    <message>
        <source>unexpected argument &apos;%1&apos;</source>
        <translation>不接受参数“%1”。</translation>
    </message>
    <message>
        <source>name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>the window system to use: xcb (X11), wayland or offscreen</source>
        <translation>窗口系统：xcb（X11）、wayland 或 offscreen</translation>
    </message>
    <message>
        <source>folder</source>
        <translation>文件夹</translation>
    </message>
    <message>
        <source>the folder to look for window system plugins in</source>
        <translation>到这个文件夹里找窗口系统插件</translation>
    </message>
    <message>
        <source>the desktop theme for dialogs and icons</source>
        <translation>对话框和图标使用的桌面主题</translation>
    </message>
    <message>
        <source>one more input plugin to load, such as evdevtouch</source>
        <translation>另外加载一个输入插件，例如 evdevtouch</translation>
    </message>
    <message>
        <source>display</source>
        <translation>X 显示</translation>
    </message>
    <message>
        <source>the X display to open instead of DISPLAY, such as :0</source>
        <translation>打开这个 X 显示，例如 :0，不用 DISPLAY 的设置</translation>
    </message>
    <message>
        <source>WxH+X+Y</source>
        <translation>宽×高+X+Y</translation>
    </message>
    <message>
        <source>the window&apos;s size and place</source>
        <translation>窗口的大小和位置</translation>
    </message>
    <message>
        <source>title</source>
        <translation>标题</translation>
    </message>
    <message>
        <source>the window&apos;s title</source>
        <translation>窗口的标题</translation>
    </message>
    <message>
        <source>file</source>
        <translation>文件</translation>
    </message>
    <message>
        <source>the window&apos;s icon</source>
        <translation>窗口的图标</translation>
    </message>
    <message>
        <source>the program&apos;s name in X11 resources</source>
        <translation>程序在 X11 资源中的名称</translation>
    </message>
    <message>
        <source>id</source>
        <translation>编号</translation>
    </message>
    <message>
        <source>the state the desktop saved for it, to restore</source>
        <translation>恢复桌面为它保存的状态</translation>
    </message>
    <message>
        <source>the look of buttons and menus, such as fusion</source>
        <translation>按钮和菜单的外观，例如 fusion</translation>
    </message>
    <message>
        <source>a Qt style sheet to apply</source>
        <translation>使用这个 Qt 样式表</translation>
    </message>
    <message>
        <source>settings</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>settings of the QML debugger (this program has no QML)</source>
        <translation>QML 调试器的设置（本程序没有用到 QML）</translation>
    </message>
    <message>
        <source>lay the window out from right to left</source>
        <translation>窗口内容从右向左排列</translation>
    </message>
    <message>
        <source>at the end, print how many widgets were left</source>
        <translation>退出时显示还剩多少个窗口部件</translation>
    </message>
    <message>
        <source>never grab the mouse or the keyboard</source>
        <translation>从不独占鼠标和键盘</translation>
    </message>
    <message>
        <source>grab the mouse and the keyboard even under a debugger</source>
        <translation>在调试器中运行时也独占鼠标和键盘</translation>
    </message>
    <message>
        <source>talk to the X server synchronously, for debugging</source>
        <translation>与 X 服务器同步通信，用于调试</translation>
    </message>
    <message>
        <source>Qt&apos;s options:</source>
        <translation>Qt 的选项：</translation>
    </message>
    <message>
        <source>unknown option &apos;%1&apos;</source>
        <translation>没有“%1”这个选项。</translation>
    </message>
    <message>
        <source>the option &apos;%1&apos; needs a value</source>
        <translation>选项“%1”后面要写一个值。</translation>
    </message>
    <message>
        <source>the option &apos;%1&apos; takes no value</source>
        <translation>选项“%1”后面不能带值。</translation>
    </message>
    <message>
        <source>Print this help.</source>
        <translation>显示这段帮助。</translation>
    </message>
    <message>
        <source>Print this help and Qt&apos;s options.</source>
        <translation>显示这段帮助和 Qt 的选项。</translation>
    </message>
    <message>
        <source>Print the version.</source>
        <translation>显示版本号。</translation>
    </message>
    <message>
        <source>Qt&apos;s own options, such as -platform NAME, are accepted too; --help-all lists them, and the manual page kestravo(1) tells more.</source>
        <translation>也可以使用 Qt 自己的选项，例如 -platform 名称；--help-all 会列出这些选项，手册页 kestravo(1) 有详细说明。</translation>
    </message>
</context>
<context>
    <name>Startup</name>
    <message>
        <source>cannot open display %1 (no X server answers there, or this user may not use it)</source>
        <translation>无法打开 X 显示 %1（那里没有 X 服务器，或者当前用户没有使用权限）。</translation>
    </message>
    <message>
        <source>no installed font can show the Chinese captions; install the package %1</source>
        <translation>没有能显示中文按钮文字的字体；请安装软件包 %1。</translation>
    </message>
    <message>
        <source>unknown window system platform &apos;%1&apos; (installed: %2)</source>
        <translation>没有“%1”这个窗口系统平台（已安装的有：%2）。</translation>
    </message>
    <message>
        <source>cannot connect to a Wayland compositor at %1 (none runs there, or this user may not use it); outside a Wayland desktop use %2</source>
        <translation>无法连接 Wayland 合成器 %1（那里没有合成器在运行，或者当前用户没有使用权限）；不在 Wayland 桌面上时，请加上 %2 启动。</translation>
    </message>
    <message>
        <source>cannot connect to a Wayland compositor (%1 is not set); outside a Wayland desktop use %2</source>
        <translation>无法连接 Wayland 合成器（没有设置 %1）；不在 Wayland 桌面上时，请加上 %2 启动。</translation>
    </message>
    <message>
        <source>no display found (%1 is not set); start Kestravo from the desktop&apos;s menu</source>
        <translation>找不到可以显示窗口的桌面（没有设置 %1）；请从桌面的应用程序菜单启动 Kestravo。</translation>
    </message>
    <message>
        <source>%1: not installed</source>
        <translation>%1：没有安装</translation>
    </message>
    <message>
        <source>%1: no Wayland compositor answers at %2</source>
        <translation>%1：%2 没有 Wayland 合成器在运行</translation>
    </message>
    <message>
        <source>%1: %2 is not set</source>
        <translation>%1：没有设置 %2</translation>
    </message>
    <message>
        <source>%1: cannot open display %2</source>
        <translation>%1：无法打开 X 显示 %2</translation>
    </message>
    <message>
        <source>none of the window system platforms &apos;%1&apos; can start (%2)</source>
        <translation>“%1”里的窗口系统平台都无法启动（%2）。</translation>
    </message>
    <message>
        <source>; </source>
        <comment>between the platforms of a list</comment>
        <translation>；</translation>
    </message>
</context>
</TS>
