#!/usr/bin/env python3
"""Makes the page one HTML file: the stylesheet and scripts (the WebAssembly
core already embedded in its script) are put inside index.html."""
import pathlib
import sys

source, core_js, output = (pathlib.Path(a) for a in sys.argv[1:4])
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

css_tag = '<link rel="stylesheet" href="page.css">'
if css_tag not in html:
    sys.exit("inline_page: the stylesheet link was not found in index.html")
html = html.replace(css_tag, "<style>\n" + (source / "page.css").read_text(encoding="utf-8") + "</style>")
html = inline_script(html, "igate-core.js", core_js.read_text(encoding="utf-8"))
for name in ("glue.js", "files.js", "page.js"):
    html = inline_script(html, name, (source / name).read_text(encoding="utf-8"))
output.write_text(html, encoding="utf-8")
