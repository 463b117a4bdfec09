-- Neovim's own language client against `krandle lsp`, run headless by neovim_test.py. Opens the
-- program named by KRANDLE_LSP_FILE, waits for its diagnostics, asks for completion, hover,
-- definition, references and signature help at places the driver names, and writes what the client
-- received to KRANDLE_LSP_RESULT as JSON. Any failure is written there too, and Neovim quits.
local file = os.getenv('KRANDLE_LSP_FILE')
local result_path = os.getenv('KRANDLE_LSP_RESULT')
local krandle = os.getenv('KRANDLE')
local places = vim.fn.json_decode(os.getenv('KRANDLE_LSP_PLACES'))
-- Generous: the server may run under an emulator; a hang is caught by the test's own time limit.
local wait_ms = 600000

local result = {}
local function finish()
  local out = io.open(result_path, 'w')
  out:write(vim.fn.json_encode(result))
  out:close()
  vim.cmd('qall!')
end

local ok, err = pcall(function()
  vim.cmd('edit ' .. vim.fn.fnameescape(file))
  local bufnr = vim.api.nvim_get_current_buf()
  local client_id = vim.lsp.start_client({
    name = 'krandle',
    cmd = { krandle, 'lsp' },
    root_dir = vim.fn.fnamemodify(file, ':h'),
  })
  assert(client_id, 'the client did not start')
  vim.lsp.buf_attach_client(bufnr, client_id)
  assert(vim.wait(wait_ms, function() return #vim.diagnostic.get(bufnr) > 0 end, 50),
    'no diagnostics arrived')
  result.diagnostics = {}
  for _, d in ipairs(vim.diagnostic.get(bufnr)) do
    table.insert(result.diagnostics, { lnum = d.lnum, col = d.col, end_col = d.end_col,
      severity = d.severity, message = d.message })
  end
  local client = vim.lsp.get_client_by_id(client_id)
  result.server_name = client.name
  local function ask(method, place, extra)
    local params = {
      textDocument = { uri = vim.uri_from_bufnr(bufnr) },
      position = { line = place[1], character = place[2] },
    }
    for k, v in pairs(extra or {}) do params[k] = v end
    local answer, request_err = client.request_sync(method, params, wait_ms, bufnr)
    assert(answer, 'no answer to ' .. method .. ': ' .. tostring(request_err))
    assert(not answer.err, method .. ': ' .. vim.inspect(answer.err))
    return answer.result
  end
  local completion = ask('textDocument/completion', places.completion)
  result.completion = {}
  for _, item in ipairs(completion.items or completion) do
    table.insert(result.completion, { label = item.label, detail = item.detail })
  end
  local hover = ask('textDocument/hover', places.hover)
  result.hover = hover and hover.contents.value
  local definition = ask('textDocument/definition', places.definition)
  result.definition = definition
  local references = ask('textDocument/references', places.definition, { context = { includeDeclaration = true } })
  result.references = #references
  local signature = ask('textDocument/signatureHelp', places.signature)
  result.signature = signature and { label = signature.signatures[1].label, active = signature.activeParameter }
  -- An edit through the buffer: the diagnostics follow the text.
  vim.api.nvim_buf_set_lines(bufnr, places.broken_line, places.broken_line + 1, false, {})
  assert(vim.wait(wait_ms, function() return #vim.diagnostic.get(bufnr) == 0 end, 50),
    'the diagnostics did not clear after the fix')
  result.cleared = true
  vim.lsp.stop_client(client_id)
end)
if not ok then result.failure = tostring(err) end
finish()
