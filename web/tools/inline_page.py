#!/usr/bin/env python3
"""Makes the page one HTML file: the stylesheet and scripts (the WebAssembly
core already embedded in its script) are put inside index.html."""
import base64
import pathlib
import sys

source, core_js, output = (pathlib.Path(a) for a in sys.argv[1:4])
icon = pathlib.Path(sys.argv[4]) if len(sys.argv) > 4 and sys.argv[4] else None
html = (source / "index.html").read_text(encoding="utf-8")


def inline_script(html, name, text):
    tag = f'<script src="{name}"></script>'
    if tag not in html:
        sys.exit(f"inline_page: {tag} not found in index.html")
    # "</script" inside a script would end it early.
    return html.replace(tag, "<script>\n" + text.replace("</script", "<\\/script") + "\n</script>")


# The WebAssembly is inside the core's script: nothing to fetch ahead.
preload = '<link rel="preload" href="igate-core.wasm" as="fetch" type="application/wasm" crossorigin="anonymous">\n'
if preload not in html:
    sys.exit("inline_page: the WebAssembly preload link was not found in index.html")
html = html.replace(preload, "")

# The favicon goes inside as a data: address (none when the build has no icon).
icon_tag = '<link rel="icon" href="favicon.svg" type="image/svg+xml">'
if icon_tag not in html:
    sys.exit("inline_page: the favicon link was not found in index.html")
if icon:
    data = base64.b64encode(icon.read_bytes()).decode("ascii")
    html = html.replace(icon_tag, f'<link rel="icon" href="data:image/svg+xml;base64,{data}" type="image/svg+xml">')
else:
    html = html.replace(icon_tag + "\n", "")

css_tag = '<link rel="stylesheet" href="page.css">'
if css_tag not in html:
    sys.exit("inline_page: the stylesheet link was not found in index.html")
html = html.replace(css_tag, "<style>\n" + (source / "page.css").read_text(encoding="utf-8") + "</style>")
html = inline_script(html, "igate-core.js", core_js.read_text(encoding="utf-8"))
for name in ("glue.js", "files.js", "monitor.js", "page.js"):
    html = inline_script(html, name, (source / name).read_text(encoding="utf-8"))
output.write_text(html, encoding="utf-8")
