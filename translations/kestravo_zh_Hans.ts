<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en">
<context>
    <name>CommandLine</name>
    <message>
        <source>The solar system as a moving picture, for the classroom.</source>
        <translation>太阳系行星运动的动态演示，供课堂教学使用。</translation>
    </message>
    <message>
        <source>Projector mode: the window, its buttons and texts as large as the screen&apos;s width allows, up to four times.</source>
        <translation>投影仪大字模式：按屏幕宽度把窗口、按钮和文字尽量放大，最多放大到四倍。</translation>
    </message>
    <message>
        <source>Try &apos;%1 --help&apos; for more information.</source>
        <translation>请尝试执行“%1 --help”来获取更多信息。</translation>
    </message>
    <message>
        <source>Qt&apos;s own options such as -platform NAME, -display DISPLAY or -style NAME are also accepted; see the manual page kestravo(1).</source>
        <translation>也接受 Qt 自身的选项，例如 -platform 名称、-display 显示器、-style 名称；详见手册页 kestravo(1)。</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <comment>the --version line: name, version</comment>
        <translation>%1 版本 %2</translation>
    </message>
    <message>
        <source>unexpected argument &apos;%1&apos;</source>
        <translation>多余的参数“%1”</translation>
    </message>
</context>
<context>
    <name>Startup</name>
    <message>
        <source>no display found (DISPLAY is not set); to run without a screen use: %1</source>
        <translation>找不到显示器（未设置 DISPLAY）；没有屏幕时请这样运行：%1</translation>
    </message>
    <message>
        <source>cannot open display %1 (no X server answers there, or this user may not use it)</source>
        <translation>无法打开显示器 %1（那里没有 X 服务器应答，或者当前用户无权使用它）</translation>
    </message>
    <message>
        <source>no installed font can show the Chinese captions; install the package %1</source>
        <translation>没有已安装的字体能显示中文按钮文字；请安装软件包 %1</translation>
    </message>
    <message>
        <source>unknown window system platform &apos;%1&apos; (installed: %2)</source>
        <translation>未知的窗口系统平台“%1”（已安装：%2）</translation>
    </message>
    <message>
        <source>cannot connect to a Wayland compositor at %1 (none runs there, or this user may not use it); outside a Wayland desktop use %2</source>
        <translation>无法连接位于 %1 的 Wayland 合成器（那里没有合成器在运行，或者当前用户无权使用它）；不在 Wayland 桌面上时请使用 %2</translation>
    </message>
    <message>
        <source>cannot connect to a Wayland compositor (%1 is not set); outside a Wayland desktop use %2</source>
        <translation>无法连接 Wayland 合成器（未设置 %1）；不在 Wayland 桌面上时请使用 %2</translation>
    </message>
</context>
</TS>
